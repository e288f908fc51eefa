// Every language file shipped in frontend/Lang against the string catalogue: the same sections
// and keys, the placeholders, tags, access keys and time-pattern letters of each English default,
// and a load that really replaces the English captions.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

#include "frontend/framework/ini_file.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/lang_table_data.h"

namespace korva::front {
namespace {

constexpr const char* kStandardResSection = "StandardResStrings";

QString LangDir() {
  return QStringLiteral(KORVA_SOURCE_DIR "/frontend/Lang");
}

// English default of every known key, by case-folded section and key.
using TDefaults = QHash<QString, QHash<QString, QString>>;

TDefaults CatalogueDefaults() {
  TDefaults defaults;
  for (const TLangEntry& entry : LangCatalogue()) {
    defaults[QString::fromUtf8(entry.Section).toCaseFolded()]
            [QString::fromUtf8(entry.Key).toCaseFolded()] = QString::fromUtf8(entry.Default);
  }
  // The pack's own texts share the catalogue's section; all of its English keys are known.
  auto& standard = defaults[QString::fromLatin1(kStandardResSection).toCaseFolded()];
  for (const QString& line : EnglishStandardResStringList()) {
    const qsizetype equals = line.indexOf(u'=');
    standard[line.first(equals).toCaseFolded()] = line.sliced(equals + 1);
  }
  return defaults;
}

// Section names in file order, read from the raw lines (the reader has no list of them).
QStringList SectionNames(const QString& text) {
  QStringList names;
  for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    const QString line = raw.trimmed();
    if (!line.startsWith(u'[')) continue;
    const qsizetype close = line.indexOf(u']');
    names << line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed();
  }
  return names;
}

// Every format directive in order; "%%" is a literal percent sign and is skipped.
QStringList Placeholders(const QString& text) {
  static const QRegularExpression directive(QStringLiteral("%(%|[-+ #0-9.]*[A-Za-z])"));
  QStringList found;
  for (auto it = directive.globalMatch(text); it.hasNext();) {
    const QString match = it.next().captured(0);
    if (match != QLatin1String("%%")) found << match;
  }
  return found;
}

QStringList Tags(const QString& text) {
  static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
  QStringList found;
  for (auto it = tag.globalMatch(text); it.hasNext();) found << it.next().captured(0).toUpper();
  return found;
}

// The access-key letters: each "&" followed by anything but a second "&".
QString AccessKeys(const QString& text) {
  QString keys;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') keys += text[i + 1];
    ++i;
  }
  return keys;
}

// What a time pattern does outside its double-quoted literal parts, blanks dropped.
QString PatternLetters(const QString& pattern) {
  QString letters;
  bool quoted = false;
  for (const QChar c : pattern) {
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && c != u' ') {
      letters += c;
    }
  }
  return quoted ? QStringLiteral("<unclosed quote>") : letters;
}

bool IsTimePattern(const QString& key) {
  return key == QLatin1String("SConsumedTimeLabel") || key == QLatin1String("SConsumedTime") ||
         key == QLatin1String("SBatchConsumedTime");
}

QString CodeOf(const QString& fileName) {
  static const QRegularExpression name(QStringLiteral("^KorvaFront_([A-Z]{3})\\.ini$"));
  return name.match(fileName).captured(1);
}

}  // namespace

class LangFilesTest : public QObject {
  Q_OBJECT

 private:
  TDefaults FDefaults = CatalogueDefaults();

  static void AddFileRows() {
    QTest::addColumn<QString>("path");
    const QStringList files =
        QDir(LangDir()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable(LangDir()));
    for (const QString& file : files) {
      QTest::newRow(qPrintable(file)) << QDir(LangDir()).filePath(file);
    }
  }

 private slots:
  // The translations this release promises, under the codes the language table gives.
  void promisedLanguagesAreShipped() {
    for (const uint32_t id : {7u, 12u, 3082u, 16u, 22u, 1049u, 1041u, 2052u, 1043u, 1045u}) {
      const TLangData* data = FindLangData(id);
      QVERIFY(data != nullptr);
      const QString path =
          LangDir() + QStringLiteral("/KorvaFront_") + QString::fromLatin1(data->Code) + ".ini";
      QVERIFY2(QFile::exists(path), qPrintable(path));
    }
  }

  void fileIsNamedForATableCode_data() { AddFileRows(); }
  void fileIsNamedForATableCode() {
    QFETCH(QString, path);
    const QString code = CodeOf(QFileInfo(path).fileName());
    QVERIFY2(!code.isEmpty(), qPrintable(path));
    bool known = false;
    for (const TLangData& data : LangCandidates()) known |= code == QLatin1String(data.Code);
    QVERIFY2(known, qPrintable(code));
  }

  void fileIsUtf8WithByteOrderMark_data() { AddFileRows(); }
  void fileIsUtf8WithByteOrderMark() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    QVERIFY(!decoder.hasError());
    QVERIFY(text.contains(QStringLiteral("[MainForm]")));
  }

  void sectionsAndKeysMatchTheCatalogue_data() { AddFileRows(); }
  void sectionsAndKeysMatchTheCatalogue() {
    QFETCH(QString, path);
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QStringList sections = SectionNames(QString::fromUtf8(raw.readAll()));
    const TIniFile ini(path);

    QSet<QString> seenSections;
    for (const QString& section : sections) {
      const QString folded = section.toCaseFolded();
      QVERIFY2(FDefaults.contains(folded), qPrintable("unknown section " + section));
      QVERIFY2(!seenSections.contains(folded), qPrintable("repeated section " + section));
      seenSections.insert(folded);
      QSet<QString> seenKeys;
      for (const QString& pair : ini.ReadSectionPairs(section)) {
        const QString key = pair.first(pair.indexOf(u'=')).toCaseFolded();
        QVERIFY2(FDefaults[folded].contains(key),
                 qPrintable("unknown key " + section + "/" + pair.first(pair.indexOf(u'='))));
        QVERIFY2(!seenKeys.contains(key), qPrintable("repeated key " + pair));
        seenKeys.insert(key);
      }
      QCOMPARE(seenKeys.size(), FDefaults[folded].size());
    }
    QCOMPARE(seenSections.size(), FDefaults.size());
  }

  void valuesKeepTheDefaultsMarkup_data() { AddFileRows(); }
  void valuesKeepTheDefaultsMarkup() {
    QFETCH(QString, path);
    const TIniFile ini(path);
    const QString missing = QStringLiteral("\x01missing");
    for (const TLangEntry& entry : LangCatalogue()) {
      const QString section = QString::fromUtf8(entry.Section);
      const QString key = QString::fromUtf8(entry.Key);
      const QString english = QString::fromUtf8(entry.Default);
      const QString value = ini.ReadString(section, key, missing);
      const QByteArray where = (section + "/" + key + ": " + value).toUtf8();
      QVERIFY2(value != missing, where.constData());
      QVERIFY2(!value.trimmed().isEmpty(), where.constData());
      QCOMPARE(Placeholders(value), Placeholders(english));
      QCOMPARE(Tags(value), Tags(english));
      const QString keys = AccessKeys(value);
      QVERIFY2(keys.size() == AccessKeys(english).size(), where.constData());
      for (const QChar letter : keys) QVERIFY2(letter.isLetterOrNumber(), where.constData());
      if (IsTimePattern(key)) QCOMPARE(PatternLetters(value), PatternLetters(english));
      // A label that the program follows directly with a value keeps its closing blank.
      if (english.endsWith(u' ') && english.trimmed().endsWith(u':')) {
        QVERIFY2(value.endsWith(u' '), where.constData());
      }
    }
    // The pack's texts: every English key with a value, access keys as in English.
    for (const QString& line : EnglishStandardResStringList()) {
      const qsizetype equals = line.indexOf(u'=');
      const QString value = ini.ReadString(kStandardResSection, line.first(equals), missing);
      const QByteArray where = (line + " -> " + value).toUtf8();
      QVERIFY2(value != missing && !value.isEmpty(), where.constData());
      QVERIFY2(AccessKeys(value).size() == AccessKeys(line.sliced(equals + 1)).size(),
               where.constData());
    }
  }

  // Loaded the way the program loads it, a translation replaces the English captions.
  void loadingTranslationChangesCaptions_data() { AddFileRows(); }
  void loadingTranslationChangesCaptions() {
    QFETCH(QString, path);
    if (CodeOf(QFileInfo(path).fileName()) == QLatin1String("ENU")) QSKIP("the English file");
    TLangStrings english;
    LoadAllLangStrings(QDir(LangDir()).filePath(QStringLiteral("KorvaFront_none.ini")), english);
    TLangStrings loaded;
    LoadAllLangStrings(path, loaded);
    QVERIFY(!loaded.SRepairTabCaption.isEmpty());
    QVERIFY(loaded.SRepairTabCaption != english.SRepairTabCaption);
    QVERIFY(loaded.SStartRepairCaption != english.SStartRepairCaption);
    QVERIFY(loaded.SRepairFail != english.SRepairFail);
    QVERIFY(loaded.SOpenFixedFileOption != english.SOpenFixedFileOption);  // a product entry
    QVERIFY(loaded.SRepairSuccessTitle != english.SRepairSuccessTitle);
    QVERIFY(loaded.SCopyrightNotice != english.SCopyrightNotice);
    QVERIFY(loaded.StandardResStrings != english.StandardResStrings);
    QCOMPARE(loaded.StandardResStrings.size(), EnglishStandardResStringList().size());
    // Most entries differ from English; the few that may not are names, units and "OK".
    int same = 0;
    int total = 0;
    for (const TLangEntry& entry : LangCatalogue()) {
      if (entry.AppendsToPrevious) continue;
      ++total;
      same += loaded.*entry.Member == english.*entry.Member ? 1 : 0;
    }
    QVERIFY2(same * 10 < total,
             qPrintable(QString::number(same) + " of " + QString::number(total)));
  }
};

}  // namespace korva::front

QTEST_GUILESS_MAIN(korva::front::LangFilesTest)
#include "lang_files_test.moc"
