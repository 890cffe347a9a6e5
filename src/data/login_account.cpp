/*
 * Hashes login passwords, checks typed ones against stored values and finds the matching row of
 * ygsj. A stored hash has four fields joined by "$": scheme, iteration count, salt and hash, the
 * last two in hex. hashLoginPassword() writes this form and parse() reads it back. Checking
 * derives again with the stored salt, count and length, so hashes made with other settings inside
 * the accepted limits still match.
 */
#include "data/login_account.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include "data/database.h"
#include "data/routines.h"

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Applies to new hashes only, so it can change without spoiling stored ones. It must stay within
// kMaxIterations, or parse() would reject what hashLoginPassword() writes.
constexpr int kIterations = 200000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds accepted when a stored hash is read back; a crafted iteration count
// must not hang the login.
constexpr qint64 kMaxIterations = 10000000;
// Both limits apply to salt and hash alike, counted in decoded bytes; kSaltBytes and kHashBytes
// have to lie between them.
constexpr int kMinBytes = 8;
constexpr int kMaxBytes = 64;

bool derive(const QString& password, const QByteArray& salt, int iterations, int length, QByteArray& out) {
    const QByteArray utf8 = password.toUtf8();
    out.resize(length);
    return PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                             reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                             iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data())) == 1;
}

// QByteArray::fromHex skips invalid characters instead of failing, so the text is checked
// beforehand. The length must be even because each byte takes two digits.
bool isHex(const QString& s) {
    if (s.isEmpty() || s.size() % 2 != 0) return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString& stored, ParsedHash& out) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    const QString& count = parts[1];
    // Nine digits always fit the conversion. The loop below then admits digits only, since
    // toLongLong would also take a sign.
    if (count.isEmpty() || count.size() > 9) return false;
    for (const QChar c : count)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const qint64 iterations = count.toLongLong();
    if (iterations < 1 || iterations > kMaxIterations) return false;
    if (!isHex(parts[2]) || !isHex(parts[3])) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.size() < kMinBytes || salt.size() > kMaxBytes) return false;
    if (hash.size() < kMinBytes || hash.size() > kMaxBytes) return false;
    // The result is filled only after every check has passed, so a failed parse leaves it
    // untouched. The limit above makes the cast to int lossless.
    out.iterations = static_cast<int>(iterations);
    out.salt = salt;
    out.hash = hash;
    return true;
}

}  // namespace

QString hashLoginPassword(const QString& password) {
    if (password.isEmpty()) return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) {
        // A salt only has to be unique; the system generator serves as well.
        for (char& b : salt) b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    QByteArray hash;
    if (!derive(password, salt, kIterations, kHashBytes, hash)) {
        // Only an exhausted crypto library gets here. Storing "" would remove
        // the password without anyone noticing, so stop instead.
        qFatal("password hashing failed");
    }
    // Gives "pbkdf2-sha256$200000$", 32 hex digits of salt, "$" and 64 hex digits of hash.
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(hash.toHex());
}

bool isPasswordHash(const QString& stored) {
    ParsedHash parsed;
    return parse(stored, parsed);
}

bool loginPasswordMatches(const QString& password, const QString& stored) {
    ParsedHash parsed;
    if (!parse(stored, parsed)) {
        // A damaged hash matches nothing, neither the password nor its own
        // text; only a value without the hash prefix is an older file's
        // plain text.
        if (stored.startsWith(kScheme + QLatin1Char('$'))) return false;
        return password == stored;
    }
    QByteArray candidate;
    // Deriving as many bytes as the stored hash holds keeps the comparison below within both
    // buffers.
    if (!derive(password, parsed.salt, parsed.iterations, static_cast<int>(parsed.hash.size()), candidate))
        return false;
    // Unlike memcmp, this takes the same time wherever the first difference lies.
    return CRYPTO_memcmp(candidate.constData(), parsed.hash.constData(), static_cast<size_t>(parsed.hash.size())) == 0;
}

// Returns the first match in ID order. Each hashed row carries its own salt and needs its own
// derivation, so the search slows with the number of accounts. An empty result means no match or a
// failed query, which has then been reported.
QString findLoginAccount(Database& db, const QString& password) {
    RecordSet query;
    if (!query.open(QStringLiteral("select ID,MM from ygsj order by ID"), QVariantList(), db)) {
        reportDatabaseError(db, QStringLiteral("ygsj"), QStringLiteral("数据查询失败！"));
        return QString();
    }
    QString found;
    while (query.nextRow()) {
        if (loginPasswordMatches(password, query.readText(QStringLiteral("MM")))) {
            found = query.readText(QStringLiteral("ID"));
            break;
        }
    }
    query.close();
    return found;
}
