#pragma once
// The stored form of the login password and the lookup of a typed one.
#include <QString>

class Database;

// "" for the empty password, else a salted PBKDF2-HMAC-SHA256 hash in the
// self-describing form "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
QString hashLoginPassword(const QString& password);
// True when stored is a hash text in that form.
bool isPasswordHash(const QString& stored);
// True when password matches stored: a hash text verifies in constant time,
// any other text must equal the password exactly.
bool loginPasswordMatches(const QString& password, const QString& stored);
// The ID (decimal text) of the first ygsj row, in ID order, whose MM matches
// the password; "" when none does or when the query fails (its box shown).
QString findLoginAccount(Database& db, const QString& password);
