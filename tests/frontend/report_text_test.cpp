// The content report as the result window reads it: whole lines up to a limit,
// the encoding rules, and names in the shared temporary folder that another
// user could have planted (links, FIFOs, extra hard links), which are neither
// read nor removed.
#include "frontend/product/report_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "frontend/framework/own_temp_file.h"

namespace korva::front::test {
namespace {

// A failing QVERIFY or QCOMPARE here returns only from this helper, not from the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// lstat does not follow links, so a dangling symlink, a FIFO or a folder all count as existing
// entries.
bool EntryExists(const QString& path) {
  struct stat info {};
  return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

class ReportTextTest : public QObject {
  Q_OBJECT

 private:
  // Kept optional so that init creates a new folder for every row and cleanup deletes it.
  std::optional<QTemporaryDir> FDir;  // a fresh folder for every test row
  QString PathOf(const char* name) const { return FDir->filePath(QString::fromLatin1(name)); }

 private slots:
  void init() {
    FDir.emplace();
    QVERIFY(FDir->isValid());
  }
  void cleanup() { FDir.reset(); }

  // maxBytes limits how many bytes of the file are read. For example, a limit of 10 on
  // "line1\r\nline2..." covers "line1\r\nlin", so only "line1\n" is kept and Cut is set. A limit
  // of 7 on "ab\r\ncd\r\nef" stops between CR and LF and keeps only "ab\n". A limit exactly equal
  // to the size is not a cut. CRLF becomes LF in every row.
  void readsWholeLinesUpToTheLimit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("lines");
    QTest::newRow("small report whole")
        << QByteArray("a\r\nb\r\n") << qint64{100} << QStringLiteral("a\nb\n") << false << 2;
    QTest::newRow("exactly the limit is whole")
        << QByteArray("ab\r\n") << qint64{4} << QStringLiteral("ab\n") << false << 1;
    QTest::newRow("cut back to the last whole line")
        << QByteArray("line1\r\nline2\r\nline3\r\n") << qint64{10} << QStringLiteral("line1\n")
        << true << 1;
    QTest::newRow("cut between CR and LF")
        << QByteArray("ab\r\ncd\r\nef") << qint64{7} << QStringLiteral("ab\n") << true << 1;
    // The cut lands inside the second "ö": the rest must not turn into Latin-1.
    QTest::newRow("cut inside a UTF-8 character")
        << QByteArray("\xc3\xa4\r\n\xc3\xb6\xc3\xb6\r\n") << qint64{7}
        << QString::fromUtf8("\xc3\xa4\n") << true << 1;
    QTest::newRow("no line end within the limit")
        << QByteArray("abcdef") << qint64{3} << QString() << true << 0;
    QTest::newRow("last line without an end")
        << QByteArray("a\r\nb") << qint64{100} << QStringLiteral("a\nb") << false << 2;
    // The FF FE byte-order mark selects UTF-16 little-endian.
    QTest::newRow("UTF-16 by its byte-order mark")
        << QByteArray("\xff\xfex\0\r\0\n\0", 8) << qint64{100} << QStringLiteral("x\n") << false
        << 1;
    QTest::newRow("Latin-1 when not UTF-8") << QByteArray("caf\xe9\r\n") << qint64{100}
                                            << QString::fromUtf8("caf\xc3\xa9\n") << false << 1;
    // An empty file still yields a value, with empty text, no cut and zero lines.
    QTest::newRow("empty report") << QByteArray() << qint64{100} << QString() << false << 0;
  }
  void readsWholeLinesUpToTheLimit() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QFETCH(int, lines);
    const QString path = PathOf("KORVA1.LOG");
    WriteBytes(path, bytes);
    // Every row expects a value; a missing value would mean the read failed.
    const std::optional<TReportText> report = ReadReportText(path, maxBytes);
    QVERIFY(report);
    QCOMPARE(report->Text, text);
    QCOMPARE(report->Cut, cut);
    QCOMPARE(report->LineCount, lines);
  }

  // Each kind puts a different planted entry under the report's name: a link to the secret, a link
  // to nowhere, a FIFO, a second hard link to the secret, or a folder.
  void plantedNamesAreNotReadAndStay_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"symlink", "dangling symlink", "fifo", "hard link", "folder"})
      QTest::newRow(kind) << QString::fromLatin1(kind);
  }
  void plantedNamesAreNotReadAndStay() {
    QFETCH(QString, kind);
    const QString secret = PathOf("secret.txt");
    WriteBytes(secret, "SECRET\r\n");
    const QString report = PathOf("KORVA1.LOG");
    const QByteArray name = QFile::encodeName(report);
    if (kind == QLatin1String("symlink")) {
      QVERIFY(QFile::link(secret, report));
    } else if (kind == QLatin1String("dangling symlink")) {
      QVERIFY(QFile::link(PathOf("nowhere"), report));
    } else if (kind == QLatin1String("fifo")) {
      // Opening it for reading the usual way would wait for a writer for ever.
      QCOMPARE(mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("hard link")) {
      // The report name becomes a second name of the secret file, so it is a regular file with two
      // links.
      QCOMPARE(link(QFile::encodeName(secret).constData(), name.constData()), 0);
    } else {
      QVERIFY(QDir().mkdir(report));
    }

    // Both the read and the removal must refuse the entry. The entry must remain, the secret must
    // stay unchanged, and a dangling link's target must not be created.
    QVERIFY(!ReadReportText(report));
    QVERIFY(!RemoveOwnTempFile(report));
    QVERIFY(EntryExists(report));
    QFile kept(secret);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("SECRET\r\n"));
    if (kind == QLatin1String("dangling symlink")) QVERIFY(!EntryExists(PathOf("nowhere")));
  }

  // Opens the report, then moves another file onto the same name. RemoveName must refuse, because
  // the name no longer refers to the file that was opened.
  void ownFileIsRemovedOnlyWhileItsNameStillNamesIt() {
    const QString path = PathOf("KORVA1.LOG");
    WriteBytes(path, "mine");
    std::optional<TOwnTempFile> owned = TOwnTempFile::Open(path, O_RDONLY);
    QVERIFY(owned);
    // Another file takes the name after the check: it is not removed.
    const QString other = PathOf("other");
    WriteBytes(other, "other");
    QVERIFY(rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    QVERIFY(!owned->RemoveName());
    QVERIFY(QFile::exists(path));

    // The name now belongs to a plain file with a single name, so RemoveOwnTempFile removes it. A
    // second call fails because nothing is left.
    QVERIFY(RemoveOwnTempFile(path));
    QVERIFY(!EntryExists(path));
    QVERIFY(!RemoveOwnTempFile(path));
  }
};

}  // namespace korva::front::test

QTEST_GUILESS_MAIN(korva::front::test::ReportTextTest)
#include "report_text_test.moc"
