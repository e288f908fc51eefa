/*
 * Checks TIniFile's reading rules. Table rows give the file text, section, key and expected value
 * to returnsProfileValue, and separate tests cover encodings, missing and empty files, and
 * ReadSectionPairs. init() makes a fresh temporary folder for every test function and data row.
 * Write() puts the bytes into lang.ini there, and the reader is built on that path.
 */
#include "frontend/framework/ini_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace korva::front {
namespace {

// This marker differs from every value in the rows, so a returned default can be told apart from a
// real empty value, as in EmptyValueIsNotMissing.
const QString kDefault = QStringLiteral("<default>");

enum class Encoding { Utf8, Utf8Bom, Utf16LeBom };

// Each case yields the file bytes for one encoding. Utf16LeBom uses the WriteBom flag, so the mark
// comes before the text.
QByteArray Encode(const QString& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return text.toUtf8();
    case Encoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LeBom:
      return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

// These sizes sit around the 2047-character cap the rows expect: 3000 characters come back as the
// first 2047, and 2047 come back whole.
const QString kLong3000 = QString(3000, u'x');
const QString kExact2047 = QString(2047, u'y');

// One row of the profile rules; nullopt expects the reader's default.
void AddReadRow(const char* name, const QString& file, const QString& section, const QString& key,
                const std::optional<QString>& expected) {
  // A nullopt expectation becomes kDefault through value_or.
  QTest::newRow(name) << file << section << key << expected.value_or(kDefault);
}

}  // namespace

class IniFileTest : public QObject {
  Q_OBJECT

 private:
  // Every call uses the same name with Truncate, so each write replaces the previous file.
  QString Write(const QByteArray& bytes) {
    const QString path = FDir->filePath(QStringLiteral("lang.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      QTest::qFail("cannot write the test file", __FILE__, __LINE__);
    }
    file.write(bytes);
    return path;
  }

  std::unique_ptr<QTemporaryDir> FDir;

 private slots:
  void init() { FDir = std::make_unique<QTemporaryDir>(); }
  void cleanup() { FDir.reset(); }

  void returnsProfileValue_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    AddReadRow("Plain", "[MainForm]\nSRepairTabCaption=Reparieren\n", "MainForm",
               "SRepairTabCaption", "Reparieren");
    AddReadRow("NamesIgnoreCase", "[mainform]\nsrepairtabcaption=Reparieren\n", "MainForm",
               "SRepairTabCaption", "Reparieren");
    AddReadRow("NonAsciiNamesIgnoreCase", QStringLiteral("[Über]\nÄNDERN=1\n"),
               QStringLiteral("über"), QStringLiteral("ändern"), "1");
    // Spaces and tabs around section, key and value are dropped, while the blank inside "a b"
    // stays.
    AddReadRow("BlanksAroundNamesAndValue", "[ S ]\n \t K \t= \t a b \t\n", "S", "K", "a b");
    AddReadRow("DoubleQuotesKeepBlanks", "[S]\nK=\"  Time consumed:  \"\n", "S", "K",
               "  Time consumed:  ");
    // Only the outer pair of quotes is removed, and the inner quotes stay as written.
    AddReadRow("OnlyOnePairRemoved", "[S]\nK=\"\"x\" y \"z\"\"\n", "S", "K", "\"x\" y \"z\"");
    AddReadRow("SingleQuotesRemoved", "[S]\nK='%s'\n", "S", "K", "%s");
    AddReadRow("QuotesInsideBlanksRemoved", "[S]\nK=  \"v\"  \n", "S", "K", "v");
    // Quotes are removed only when the same quote character opens and closes the value.
    AddReadRow("MismatchedQuotesKept", "[S]\nK=\"x'\n", "S", "K", "\"x'");
    AddReadRow("LoneQuoteKept", "[S]\nK=\"\n", "S", "K", "\"");
    // The value starts with a quote but ends with "b", so nothing is removed.
    AddReadRow("QuoteOnlyAtStartKept", "[S]\nK=\"a\" b\n", "S", "K", "\"a\" b");
    AddReadRow("EmptyValueIsNotMissing", "[S]\nK=\n", "S", "K", "");
    AddReadRow("EmptyQuotedValue", "[S]\nK=\"\"\n", "S", "K", "");
    AddReadRow("BlankValue", "[S]\nK=   \n", "S", "K", "");
    AddReadRow("MissingKey", "[S]\nOther=v\n", "S", "K", std::nullopt);
    AddReadRow("MissingSection", "[S]\nK=v\n", "T", "K", std::nullopt);
    AddReadRow("KeyOfAnotherSection", "[S]\nA=1\n[T]\nK=v\n", "S", "K", std::nullopt);
    AddReadRow("KeyBeforeAnySection", "K=v\n[S]\n", "S", "K", std::nullopt);
    // The second line repeats the key in another letter case; the first line's value is returned.
    AddReadRow("FirstDuplicateWins", "[S]\nK=first\nk=second\n", "S", "K", "first");
    // A later header that repeats S in lower case reopens S, so K is found even after [T].
    AddReadRow("RepeatedSectionContinues", "[S]\nA=1\n[T]\n[s]\nK=v\n", "S", "K", "v");
    AddReadRow("LineWithoutEqualsIgnored", "[S]\nK\nK=v\n", "S", "K", "v");
    AddReadRow("OnlyLineWithoutEquals", "[S]\nK\n", "S", "K", std::nullopt);
    AddReadRow("CommentIgnored", "[S]\n;K=comment\n  ; K=indented\nK=v\n", "S", "K", "v");
    AddReadRow("CommentedSectionIgnored", ";[S]\n;K=v\n", "S", "K", std::nullopt);
    AddReadRow("EqualsInsideValue", "[S]\nK=a=b\n", "S", "K", "a=b");
    AddReadRow("CrLfLineEnds", "[S]\r\nK=v\r\nL=w\r\n", "S", "K", "v");
    // No line ends in "\n" here, so finding L proves that "\r" alone ends a line.
    AddReadRow("CrOnlyLineEnds", "[S]\rK=v\rL=w", "S", "L", "w");
    AddReadRow("NoFinalLineEnd", "[S]\nK=v", "S", "K", "v");
    // A header without its closing bracket still names section S.
    AddReadRow("UnclosedSectionHeader", "[S\nK=v\n", "S", "K", "v");
    // The line "=v" is skipped, so asking for an empty key gives the default.
    AddReadRow("EmptyKeyIgnored", "[S]\n=v\n", "S", "", std::nullopt);
    AddReadRow("LongValueCut", "[S]\nK=" + kLong3000 + "\n", "S", "K", kLong3000.first(2047));
    AddReadRow("ValueAtCapKept", "[S]\nK=" + kExact2047 + "\n", "S", "K", kExact2047);
    // With quotes the value is 2049 characters. Removing the quotes first leaves 2047, which fits
    // the cap. Cutting first would keep the opening quote and no closing one, and the result would
    // differ.
    AddReadRow("QuotesRemovedBeforeCut", "[S]\nK=\"" + kExact2047 + "\"\n", "S", "K", kExact2047);
  }

  void returnsProfileValue() {
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The row text is written as UTF-8 without a mark.
    const TIniFile ini(Write(file.toUtf8()));
    QCOMPARE(ini.ReadString(section, key, kDefault), expected);
  }

  void readsNonAsciiTextAndFirstSection_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("Utf8") << int(Encoding::Utf8);
    QTest::newRow("Utf8Bom") << int(Encoding::Utf8Bom);
    QTest::newRow("Utf16LeBom") << int(Encoding::Utf16LeBom);
  }

  // The first section header sits right after the byte-order mark, where a mark read as text
  // would hide it.
  void readsNonAsciiTextAndFirstSection() {
    QFETCH(int, encoding);
    // The text has CR LF line ends and a character outside the basic plane. The lookup uses
    // lower-case names to show that non-ASCII names match regardless of case.
    const QString text = QStringLiteral("[Größe]\r\nK=Größe € 漢字 😀\r\n");
    const TIniFile ini(Write(Encode(text, static_cast<Encoding>(encoding))));
    QCOMPARE(ini.ReadString(QStringLiteral("größe"), QStringLiteral("k"), kDefault),
             QStringLiteral("Größe € 漢字 😀"));
  }

  void utf16WithOddTrailingByteReadsWhatIsWhole() {
    // One stray byte after the UTF-16 text must not stop the whole code units before it from being
    // read.
    const TIniFile ini(Write(Encode(QStringLiteral("[S]\nK=v\n"), Encoding::Utf16LeBom) + "\x41"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault),
             QStringLiteral("v"));
  }

  void utf16WithoutMarkIsNotReadAsUtf16() {
    // Without the mark, the UTF-16 bytes are not read as UTF-16, and the key is not found.
    const QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE).encode(u"[S]\nK=v\n");
    const TIniFile ini(Write(bytes));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault), kDefault);
  }

  // A missing file reports exists() as false, returns defaults, and yields no pairs.
  void missingFileGivesDefaultsAndNoPairs() {
    const TIniFile ini(FDir->filePath(QStringLiteral("absent.ini")));
    QVERIFY(!ini.exists());
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault), kDefault);
    QVERIFY(ini.ReadSectionPairs(QStringLiteral("S")).isEmpty());
  }

  void emptyFileExists() {
    // A zero-byte file still exists but holds no values.
    const TIniFile ini(Write({}));
    QVERIFY(ini.exists());
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault), kDefault);
  }

  // Pairs come in file order under the key's first spelling. Values are trimmed and unquoted as in
  // ReadString, and empty values are kept. Comment lines, lines without "=" and the later
  // duplicate are dropped. Both [Other] blocks merge into one section.
  void sectionPairsInFileOrderWithProfileValues() {
    const TIniFile ini(
        Write("[Other]\nX=1\n"
              "[standardresstrings]\n"
              "MSG_BTN_YES = &Ja \n"
              "; MSG_BTN_NO=comment\n"
              "Broken line\n"
              "MSG_CAP_ERROR=\"  Fehler  \"\n"
              "msg_btn_yes=second\n"
              "MSG_BTN_OK=\n"
              "[Other]\nY=2\n"));
    const QStringList expected = {QStringLiteral("MSG_BTN_YES=&Ja"),
                                  QStringLiteral("MSG_CAP_ERROR=  Fehler  "),
                                  QStringLiteral("MSG_BTN_OK=")};
    QCOMPARE(ini.ReadSectionPairs(QStringLiteral("StandardResStrings")), expected);
    QCOMPARE(ini.ReadSectionPairs(QStringLiteral("Other")),
             QStringList({QStringLiteral("X=1"), QStringLiteral("Y=2")}));
    QVERIFY(ini.ReadSectionPairs(QStringLiteral("Missing")).isEmpty());
  }
};

}  // namespace korva::front

// The reader needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(korva::front::IniFileTest)
#include "ini_file_test.moc"
