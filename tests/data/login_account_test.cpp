// The stored form of the login password and the lookup of a typed one.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/database.h"
#include "data/login_account.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using testing_support::execSql;
using testing_support::FixtureDb;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

TEST(LoginPassword, HashRoundTripAndForm) {
    const QString hash = hashLoginPassword("s3cret 密码");
    // Four parts between dollar signs: the prefix, the iteration count, 32 hex digits for a
    // 16-byte salt and 64 for a 32-byte digest.
    static const QRegularExpression form("^pbkdf2-sha256\\$(\\d+)\\$([0-9a-f]{32})\\$([0-9a-f]{64})$");
    const auto m = form.match(hash);
    ASSERT_TRUE(m.hasMatch()) << hash.toStdString();
    // This is a lower bound, so a higher count still passes.
    EXPECT_GE(m.captured(1).toInt(), 100000);
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_TRUE(loginPasswordMatches("s3cret 密码", hash));
    EXPECT_FALSE(loginPasswordMatches("s3cret密码", hash));  // the blank counts
    EXPECT_FALSE(loginPasswordMatches("S3cret 密码", hash));
    EXPECT_FALSE(loginPasswordMatches("", hash));
    EXPECT_FALSE(loginPasswordMatches(hash, hash));  // the stored text is not the password

    // A fresh salt every time.
    const QString again = hashLoginPassword("s3cret 密码");
    EXPECT_NE(again, hash);
    // Sections count from 0, so section 2 is the salt. Comparing it alone shows that the two
    // hashes differ by more than their digests.
    EXPECT_NE(again.section('$', 2, 2), hash.section('$', 2, 2));
    EXPECT_TRUE(loginPasswordMatches("s3cret 密码", again));
}

TEST(LoginPassword, TamperedHashDoesNotVerify) {
    QString hash = hashLoginPassword("abc");
    QString flipped = hash;
    // The last character belongs to the digest. It is replaced by a different hex digit, 0 by 1
    // and anything else by 0, so the form stays valid and the mismatch must come from the
    // comparison.
    flipped[flipped.size() - 1] = flipped.endsWith('0') ? QChar('1') : QChar('0');
    EXPECT_TRUE(isPasswordHash(flipped));
    EXPECT_FALSE(loginPasswordMatches("abc", flipped));
}

TEST(LoginPassword, PlainTextAndEmpty) {
    // An empty password is stored as empty text and not as a hash, which fits the match of "" with
    // "" further down.
    EXPECT_EQ(hashLoginPassword(""), QString());
    EXPECT_FALSE(isPasswordHash(""));
    EXPECT_FALSE(isPasswordHash("123456"));
    EXPECT_FALSE(isPasswordHash("pbkdf2-sha256$x$00$00"));
    // An older file's plain text matches byte for byte.
    EXPECT_TRUE(loginPasswordMatches("123456", "123456"));
    EXPECT_FALSE(loginPasswordMatches("123456 ", "123456"));
    EXPECT_FALSE(loginPasswordMatches("abc", "ABC"));
    EXPECT_TRUE(loginPasswordMatches("", ""));
    EXPECT_FALSE(loginPasswordMatches("", "123456"));
    EXPECT_FALSE(loginPasswordMatches("x", ""));
}

TEST(LoginPasswordMatches, AHashThatDoesNotParseNeverMatches) {
    const QString good = hashLoginPassword("pw");
    const QStringList parts = good.split('$');
    // The indexes up to parts[3] below need exactly four parts.
    ASSERT_EQ(parts.size(), 4);
    const QStringList damaged = {
        parts[0] + "$" + parts[1] + "$" + parts[2],                        // a part missing
        parts[0] + "$x$" + parts[2] + "$" + parts[3],                      // iterations not a number
        parts[0] + "$" + parts[1] + "$zz$" + parts[3],                     // salt not hex
        parts[0] + "$" + parts[1] + "$" + parts[2] + "$" + parts[3].left(5),  // odd hex
        parts[0] + "$",
        good + "$",
    };
    for (const QString& stored : damaged) {
        EXPECT_FALSE(loginPasswordMatches("pw", stored)) << stored.toStdString();
        // Text with the prefix and a dollar sign must count as a hash even when damaged. If it
        // fell back to the plain-text comparison, typing the stored text itself would match.
        EXPECT_FALSE(loginPasswordMatches(stored, stored)) << "its own text logs in: " << stored.toStdString();
    }
    // Without the prefix a value is the plain text of an older file.
    EXPECT_TRUE(loginPasswordMatches("pw", "pw"));
    // The prefix word without a dollar sign is still an ordinary plain-text password.
    EXPECT_TRUE(loginPasswordMatches("pbkdf2-sha256", "pbkdf2-sha256"));
    EXPECT_TRUE(loginPasswordMatches("pw", good));
}

// The order of the members matters: path is initialised from run, so run has to be declared before
// it.
class LoginAccountTest : public ::testing::Test {
protected:
    TempRunDirectory run;
    Database db;
    QString path = run.file("qvdata.kdb");
};

TEST_F(LoginAccountTest, FirstMatchingAccountInIdOrder) {
    const QString hash = hashLoginPassword("pw");
    // The braces are needed: with parentheses this statement would declare a local variable named
    // path instead of building a fixture on the member.
    FixtureDb{path};
    ASSERT_TRUE(db.open(path));
    // Inserted out of ID order, so a scan in storage order would differ.
    ASSERT_TRUE(db.execute("insert into ygsj (ID, MM) values (?, ?)", {9, hash}));
    ASSERT_TRUE(db.execute("insert into ygsj (ID, MM) values (?, ?)", {2, QString("plain")}));
    ASSERT_TRUE(db.execute("insert into ygsj (ID, MM) values (?, ?)", {5, hashLoginPassword("pw")}));
    ASSERT_TRUE(db.execute("insert into ygsj (ID, MM) values (?, ?)", {7, QString("pw")}));
    ASSERT_TRUE(db.execute("insert into ygsj (ID, MM) values (?, ?)", {12, QVariant()}));

    ScriptedPrompts prompts;
    // Accounts 5, 7 and 9 all accept "pw", two by hash and 7 by plain text. 9 was inserted first,
    // yet the lowest ID wins.
    EXPECT_EQ(findLoginAccount(db, "pw"), "5");
    EXPECT_EQ(findLoginAccount(db, "plain"), "2");
    EXPECT_EQ(findLoginAccount(db, "wrong"), QString());
    EXPECT_EQ(findLoginAccount(db, ""), "12");  // an empty password matches an empty MM
}

TEST_F(LoginAccountTest, FailedQueryIsReported) {
    // The file is made by a bare script because FixtureDb would bring the ygsj table with it.
    execSql(path, "create table other (ID integer primary key);");  // no ygsj at all
    ASSERT_TRUE(db.open(path));
    ScriptedPrompts prompts;
    // The answer has to be queued before the call, since the box opens inside findLoginAccount.
    prompts.answerMessage();
    EXPECT_EQ(findLoginAccount(db, ""), QString());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().front(),
              QString("  [ygsj] 数据查询失败！\r\n\r\n\r\n详细提示：\r\n\r\nno such table: ygsj"));
}

}  // namespace
