/*
 * Checks the mnemonic of a name, in which a Chinese character gives the first letter of its
 * reading and half-width text passes through unchanged. A table of written cases fixes the rules,
 * the stored column of the delivered catalog confirms them on real names, and a sweep over GBK
 * looks for characters without a letter. The remaining tests cover the width conversions and the
 * running time.
 */
#include "catalog/mnemonic.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/text.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"

namespace {

struct Case {
    const char* name;
    const char* mnemonic;
};

// Names of brands, categories, models and parts as the trade writes their
// mnemonics.
const Case kCases[] = {
    {"", ""},
    {"长虹", "CH"},
    {"康佳T2988", "KJT2988"},
    {"长虹ＴＶ-29", "CHTV-29"},
    {"长虹TV-29", "CHTV-29"},
    {"长城", "CC"},
    {"厦华", "XH"},
    {"乐华", "LH"},
    {"奥克斯", "AKS"},
    {"苏泊尔", "SBE"},
    {"小天鹅", "XTE"},
    {"王牌AT2565B", "WPAT2565B"},
    {"液晶电视", "YJDS"},
    {"空调", "KT"},
    {"变频空调", "BPKT"},
    {"调谐器", "TXQ"},
    {"行输出变压器", "HSCBYQ"},
    {"行管", "HG"},
    {"场扫描", "CSM"},
    {"枕校电路", "ZJDL"},
    {"开关电源", "KGDY"},
    {"遥控器", "YKQ"},
    {"压缩机", "YSJ"},
    {"KFR-35GW/01", "KFR-35GW/01"},
    {"ｋｆｒ－３５", "kfr-35"},           // full-width letters keep their case
    {"彩电 29寸", "CD 29C"},               // a blank stays a blank
    {"彩电　29", "CD 29"},                 // the ideographic blank too
    {"α粒子β射线", "αLZβSX"},
    {"三极管（NPN）", "SJG(NPN)"},
    {"电阻≥10Ω", "DZ10"},                  // symbols without a spelling add nothing
    {"电视😀机", "DSJ"},                    // nor does a character outside GBK
    {"〇号", "LH"},
    {"郎", "L"},                           // a compatibility ideograph reads as its original
};

TEST(Mnemonic, TradeNamesGiveTheTradesMnemonics) {
    // Both sides are compared as UTF-8 bytes, which also covers results such as αLZβSX that are
    // not plain ASCII.
    for (const Case& c : kCases)
        EXPECT_EQ(buildMnemonic(QString::fromUtf8(c.name)).toStdString(), std::string(c.mnemonic)) << c.name;
}

TEST(Mnemonic, EveryDeliveredCatalogNameGivesItsStoredMnemonic) {
    testing_support::TempRunDirectory run;
    const QString db = run.copyDeliveredDatabase();
    const QStringList rows = testing_support::readRows(db, QStringLiteral("select MC, SPYM from dqxh"));
    // Without this floor an empty result would pass, since the loop below would check nothing.
    ASSERT_GT(rows.size(), 40);
    for (const QString& row : rows) {
        // A row arrives as its columns joined by "|", so parts[0] is MC and parts[1] is SPYM.
        const QStringList parts = row.split(QLatin1Char('|'));
        EXPECT_EQ(buildMnemonic(parts[0]).toStdString(), parts[1].toStdString()) << parts[0].toStdString();
    }
}

// Every Chinese character that GBK holds has a letter, except a handful of
// forms made in Japan that the readings leave without a Mandarin reading.
TEST(Mnemonic, EveryGbkChineseCharacterHasALetter) {
    int characters = 0;
    QStringList without;
    // The two loops try 126 lead bytes with 190 trail bytes each, 23940 pairs in all.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            QByteArray bytes;
            bytes.append(char(lead)).append(char(trail));
            const QString s = text::fromGbk(bytes);
            // Pairs that do not decode to one UTF-16 unit and encode back to the same bytes are
            // skipped, so unassigned codes are not counted. It also makes at(0) below the whole
            // character.
            if (s.size() != 1 || text::toGbk(s) != bytes) continue;
            const char32_t c = s.at(0).unicode();
            // The ranges are the unified ideographs, extension A and the compatibility ideographs.
            const bool han = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
                             (c >= 0xF900 && c <= 0xFAFF);
            if (!han) continue;
            ++characters;
            if (mnemonic::spellingLetter(c).isNull()) without << s;
        }
    }
    // Guards against a conversion that fails throughout, which would leave nothing to check and no
    // gaps to report.
    EXPECT_GT(characters, 20000);
    EXPECT_LE(without.size(), 16) << without.join(QString()).toStdString();
    // Any gap has to lie at U+685B or above, so a missing letter for an earlier character fails
    // even when the total stays within 16.
    for (const QString& s : without) EXPECT_GE(s.at(0).unicode(), 0x685B) << s.toStdString();
}

TEST(Mnemonic, WidthFormsRoundTrip) {
    // The blank becomes U+3000, while the other characters move up by 0xFEE0, as from A (U+0041)
    // to Ａ (U+FF21).
    EXPECT_EQ(mnemonic::toFullWidth(QStringLiteral("Ab 1-")), QStringLiteral("Ａｂ　１－"));
    EXPECT_EQ(mnemonic::toHalfWidth(QStringLiteral("Ａｂ　１－长")), QStringLiteral("Ab 1-长"));
    EXPECT_EQ(mnemonic::toFullWidth(QStringLiteral("长虹")), QStringLiteral("长虹"));
}

TEST(Mnemonic, AHundredCharacterNameTakesWellUnderAMillisecond) {
    QString name;
    const QString piece = QStringLiteral("长虹彩电行输出KFR-35调谐器");
    while (name.size() < 100) name += piece;
    name.truncate(100);
    // The piece has 16 characters, so seven copies make 112 before the cut to 100. Each character
    // in it yields exactly one, hence the equal length.
    ASSERT_EQ(buildMnemonic(name).size(), 100);
    constexpr int kRounds = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) ASSERT_FALSE(buildMnemonic(name).isEmpty());
    // Nanoseconds are divided by the rounds and then by 1e6 to give milliseconds per name. The
    // limit of 0.2 allows 40 ms for all 200 rounds.
    const double perName = double(timer.nsecsElapsed()) / kRounds / 1e6;
    EXPECT_LT(perName, 0.2) << perName << " ms";
}

}  // namespace
