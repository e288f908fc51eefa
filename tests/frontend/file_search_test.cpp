// The file search over a folder tree the test makes: masks, recursion, size,
// attribute and time criteria, the order of the five events, and Stop.
#include "frontend/framework/file_search.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva::front;

// Registering the type lets TSearchSettings be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(korva::front::TSearchSettings)

namespace {

// What a search reported, in order: "dir:<folder>", "found:<name>", "finished",
// "cancelled", "end".
struct TEventLog {
  QStringList Events;
  // Strips the six-character "found:" prefix and keeps the found events in the order they came.
  QStringList FoundNames() const {
    QStringList names;
    for (const QString& event : Events)
      if (event.startsWith(QLatin1String("found:"))) names << event.mid(6);
    return names;
  }
};

// The lambdas capture log by reference with no context object, so the log must outlive every
// signal the search can still emit.
void Record(TFileSearch& search, TEventLog& log) {
  QObject::connect(&search, &TFileSearch::DirChange, [&log](const QString& folder) {
    log.Events << QStringLiteral("dir:") + folder;
  });
  QObject::connect(&search, &TFileSearch::Found, [&log](const TFoundFile& file) {
    log.Events << QStringLiteral("found:") + file.Name;
  });
  QObject::connect(&search, &TFileSearch::Finished, [&log] { log.Events << "finished"; });
  QObject::connect(&search, &TFileSearch::Cancelled, [&log] { log.Events << "cancelled"; });
  QObject::connect(&search, &TFileSearch::End, [&log] { log.Events << "end"; });
}

// A failing QVERIFY returns only from this helper. The failure is still recorded, and the caller
// carries on.
void WriteBytes(const QString& path, qint64 size) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QVERIFY(file.write(QByteArray(size, 'x')) == size);
}

// Both times are set as whole days before now, at 86400 seconds a day. The array holds access
// first, then modification. For example, 30 and 20 put sub/deep.fit's access 30 days back and its
// modification 20 days back.
void SetTimes(const QString& path, qint64 accessedDaysAgo, qint64 modifiedDaysAgo) {
  const time_t now = time(nullptr);
  const timespec times[2] = {{now - accessedDaysAgo * 86400, 0},
                             {now - modifiedDaysAgo * 86400, 0}};
  QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

}  // namespace

class FileSearchTest : public QObject {
  Q_OBJECT

 private:
  // One temporary tree serves the whole test case. initTestCase builds it, and it is removed when
  // the test object is destroyed.
  QTemporaryDir FRoot;
  QString Path(const QString& relative) const { return FRoot.path() + QLatin1Char('/') + relative; }

  // Runs one search until End. If Execute refuses, the empty log is returned at once. If End does
  // not come within 10 s, the log holds whatever arrived by then.
  TEventLog Run(TSearchSettings settings) {
    TFileSearch search;
    TEventLog log;
    Record(search, log);
    search.Settings = std::move(settings);
    // The spy exists before Execute, so an End emitted at any point after the start is counted.
    QSignalSpy ended(&search, &TFileSearch::End);
    if (!search.Execute()) return log;
    ended.wait(10000);
    return log;
  }

  // By default every *.fit file under the tree root is found, recursing into subfolders unless
  // recurse is false.
  TSearchSettings Settings(bool recurse = true) const {
    TSearchSettings settings;
    settings.FileMasks = QStringLiteral("*.fit");
    settings.SearchDirs = FRoot.path();
    settings.RecurseSubDirs = recurse;
    return settings;
  }

 private slots:
  // ride.fit 3 KB, RIDE2.FIT 1 KB (capitals), .hidden.fit 2 KB, notes.txt,
  // sub/deep.fit 10 KB (accessed 30 days ago, modified 20 days ago), sub/inner/old.fit 5 KB.
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QVERIFY(QDir(FRoot.path()).mkpath(QStringLiteral("sub/inner")));
    WriteBytes(Path("ride.fit"), 3 * 1024);
    WriteBytes(Path("RIDE2.FIT"), 1024);
    WriteBytes(Path(".hidden.fit"), 2 * 1024);
    WriteBytes(Path("notes.txt"), 10);
    WriteBytes(Path("sub/deep.fit"), 10 * 1024);
    WriteBytes(Path("sub/inner/old.fit"), 5 * 1024);
    // The times are back-dated after the writes, because writing sets them to the current time.
    SetTimes(Path("sub/deep.fit"), 30, 20);
    // At 400 days, old.fit falls outside every time window used in criteria_data.
    SetTimes(Path("sub/inner/old.fit"), 400, 400);
  }

  void criteria_data() {
    QTest::addColumn<TSearchSettings>("settings");
    QTest::addColumn<QStringList>("expected");
    const TSearchSettings all = Settings();
    // Names within a folder are ordered by character code, so '.' comes before capitals and
    // capitals before lower case. A folder's files come before those of its subfolders.
    QTest::newRow("every fit file, folders and files in name order")
        << all << QStringList{".hidden.fit", "RIDE2.FIT", "ride.fit", "deep.fit", "old.fit"};
    QTest::newRow("top folder only")
        << Settings(false) << QStringList{".hidden.fit", "RIDE2.FIT", "ride.fit"};
    TSearchSettings masks = all;
    // r?de*.fit matches both ride.fit and RIDE2.FIT regardless of case, and *.txt adds notes.txt.
    // The result follows name order, not the order of the masks.
    masks.FileMasks = QStringLiteral("r?de*.fit;*.txt");
    QTest::newRow("several masks with ?")
        << masks << QStringList{"RIDE2.FIT", "notes.txt", "ride.fit"};
    TSearchSettings sizes = all;
    sizes.MinSize = 2 * 1024;
    sizes.MaxSize = 5 * 1024;
    // Both ends count: the 2 KB .hidden.fit and the 5 KB old.fit are kept, while the 1 KB
    // RIDE2.FIT and the 10 KB deep.fit are dropped.
    QTest::newRow("size limits are inclusive")
        << sizes << QStringList{".hidden.fit", "ride.fit", "old.fit"};
    TSearchSettings hidden = all;
    hidden.AnyAttributes = false;
    hidden.Attributes = faHidden;
    // A name starting with a dot counts as hidden.
    QTest::newRow("hidden: dot names") << hidden << QStringList{".hidden.fit"};
    TSearchSettings none = all;
    none.AnyAttributes = false;
    const QStringList every{".hidden.fit", "RIDE2.FIT", "ride.fit", "deep.fit", "old.fit"};
    // When AnyAttributes is false but no attribute bit is set, nothing is filtered out.
    QTest::newRow("no attribute asked for: every file") << none << every;
    const QDateTime now = QDateTime::currentDateTime();
    TSearchSettings modified = all;
    modified.CheckModified = true;
    // With a limit of 21 days, deep.fit (modified 20 days ago) passes and old.fit (400 days) does
    // not.
    modified.ModifiedAfter = now.addDays(-21);
    QTest::newRow("modified within 21 days")
        << modified << QStringList{".hidden.fit", "RIDE2.FIT", "ride.fit", "deep.fit"};
    TSearchSettings accessed = all;
    accessed.CheckAccessed = true;
    // With a limit of 29 days, deep.fit (accessed 30 days ago) falls outside.
    accessed.AccessedAfter = now.addDays(-29);
    QTest::newRow("accessed within 29 days")
        << accessed << QStringList{".hidden.fit", "RIDE2.FIT", "ride.fit"};
    TSearchSettings created = all;
    created.CheckCreated = true;
    // No file can have been created after tomorrow, so the list is empty.
    created.CreatedAfter = now.addDays(1);
    QTest::newRow("created after tomorrow") << created << QStringList{};
    TSearchSettings unchecked = all;
    unchecked.ModifiedAfter = now.addDays(1);  // set but not checked: no effect
    QTest::newRow("time set but not checked") << unchecked << every;
  }

  void criteria() {
    QFETCH(TSearchSettings, settings);
    QFETCH(QStringList, expected);
    const TEventLog log = Run(settings);
    QCOMPARE(log.FoundNames(), expected);
  }

  void eventsComeInOrderAndEndTheSearch() {
    const TEventLog log = Run(Settings());
    const QString root = FRoot.path();
    // Each folder's dir event comes before its found events, and finished comes before end.
    const QStringList expected{"dir:" + root,
                               "found:.hidden.fit",
                               "found:RIDE2.FIT",
                               "found:ride.fit",
                               "dir:" + root + "/sub",
                               "found:deep.fit",
                               "dir:" + root + "/sub/inner",
                               "found:old.fit",
                               "finished",
                               "end"};
    QCOMPARE(log.Events, expected);
  }

  void severalFoldersAreSearchedInTurn() {
    TSearchSettings settings = Settings(false);
    // Folders are searched in the order listed: old.fit from sub/inner comes before deep.fit from
    // sub, and sub is not recursed into.
    settings.SearchDirs = Path("sub/inner") + QStringLiteral(" ; ;") + Path("sub/") + ";";
    const TEventLog log = Run(settings);
    QCOMPARE(log.FoundNames(), (QStringList{"old.fit", "deep.fit"}));
    QVERIFY(log.Events.contains("dir:" + Path("sub")));  // trailing "/" dropped
  }

  void foundFileCarriesItsFacts() {
    TFileSearch search;
    QList<TFoundFile> found;
    connect(&search, &TFileSearch::Found, this,
            [&found](const TFoundFile& file) { found << file; });
    search.Settings = Settings();
    search.Settings.FileMasks = QStringLiteral("deep.fit");
    QSignalSpy ended(&search, &TFileSearch::End);
    QVERIFY(search.Execute());
    QVERIFY(ended.wait(10000));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].Folder, Path("sub"));
    QCOMPARE(found[0].Size, 10 * 1024);
    const QDateTime now = QDateTime::currentDateTime();
    // The times are compared to within one day, which allows for day boundaries between SetTimes
    // and this check.
    QVERIFY(qAbs(found[0].LastModified.daysTo(now) - 20) <= 1);
    QVERIFY(qAbs(found[0].LastAccessed.daysTo(now) - 30) <= 1);
    QVERIFY(found[0].Created.isValid());
    // deep.fit carries no no-dump flag, so it counts as archive.
    QVERIFY(found[0].Attributes & faArchive);
    QVERIFY(!(found[0].Attributes & faHidden));
  }

  // Root may write a file whatever its mode, but not one marked immutable:
  // that is what makes a file read-only for root, and how this test runs as
  // root (as CI does).
  static bool SetImmutable(const QString& path, bool on) {
    // Reads the inode flags, sets or clears the immutable bit and writes them back. The comma
    // expression only changes the flags after a successful read.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    int flags = 0;
    const bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                       ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    // The descriptor is closed whether or not the ioctl calls succeeded.
    if (fd >= 0) close(fd);
    return done;
  }

  void readOnlyIsWhatTheUserCannotWrite() {
    WriteBytes(Path("locked.fit"), 10);
    // Read access for the owner only is enough to make the file unwritable for a non-root user.
    QVERIFY(QFile::setPermissions(Path("locked.fit"), QFile::ReadOwner));
    const bool root = geteuid() == 0;
    // If the immutable flag cannot be set, the file is made writable and removed before skipping.
    // This keeps the shared tree unchanged for the other tests.
    if (root && !SetImmutable(Path("locked.fit"), true)) {
      QFile::setPermissions(Path("locked.fit"), QFile::ReadOwner | QFile::WriteOwner);
      QFile::remove(Path("locked.fit"));
      QSKIP("root may write every file, and this file system keeps no immutable flag");
    }
    TSearchSettings settings = Settings(false);
    settings.AnyAttributes = false;
    settings.Attributes = faReadOnly;
    const QStringList found = Run(settings).FoundNames();
    // Cleanup happens before QCOMPARE, because a failing QCOMPARE returns at once. That would
    // leave an immutable locked.fit in the tree, where later searches would find it.
    if (root) SetImmutable(Path("locked.fit"), false);
    QFile::setPermissions(Path("locked.fit"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(Path("locked.fit"));
    // Only the top folder is searched, and there locked.fit is the only file that cannot be
    // written.
    QCOMPARE(found, QStringList{"locked.fit"});
  }

  void archiveIsWhatIsNotMarkedNoDump() {
    // A separate folder keeps the flag away from the shared tree, and the flag disappears along
    // with the folder.
    QTemporaryDir dir;
    WriteBytes(dir.path() + "/kept.fit", 10);
    WriteBytes(dir.path() + "/nodump.fit", 10);
    const int fd = open(QFile::encodeName(dir.path() + "/nodump.fit").constData(), O_RDONLY);
    int flags = 0;
    // Sets the no-dump flag with the same read-then-write of the inode flags.
    const bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_NODUMP_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) close(fd);
    if (!set) QSKIP("this file system keeps no no-dump flag");
    TSearchSettings settings;
    settings.FileMasks = QStringLiteral("*.fit");
    settings.SearchDirs = dir.path();
    settings.AnyAttributes = false;
    settings.Attributes = faArchive;
    // Only the file without the no-dump flag counts as archive.
    QCOMPARE(Run(settings).FoundNames(), QStringList{"kept.fit"});
  }

  void stopEndsWithCancelledAndReportsNothingMore() {
    TFileSearch search;
    TEventLog log;
    Record(search, log);
    search.Settings = Settings();
    QSignalSpy ended(&search, &TFileSearch::End);
    QVERIFY(search.Execute());
    QVERIFY(!search.Execute());  // one search at a time
    // Cancel is called before the event loop runs, so no dir or found events are reported, only
    // cancelled and end.
    search.Cancel();             // before any event was handled
    QVERIFY(ended.wait(10000));
    QCOMPARE(log.Events, (QStringList{"cancelled", "end"}));
    QVERIFY(!search.IsRunning());
    // The object is ready for the next search.
    QVERIFY(search.Execute());
    QVERIFY(ended.wait(10000));
    QCOMPARE(log.Events.last(), QStringLiteral("end"));
    QVERIFY(log.Events.contains("finished"));
  }

  void missingFolderFinishesEmpty() {
    TSearchSettings settings = Settings();
    settings.SearchDirs = Path("no/such/folder");
    // A missing folder is not an error: the search reports finished with no dir or found events.
    QCOMPARE(Run(settings).Events, (QStringList{"finished", "end"}));
  }

  void masksMatchWholeNamesWithoutCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("masks");
    QTest::addColumn<bool>("matches");
    QTest::newRow("star") << "Ride.FIT"
                          << "*.fit" << true;
    QTest::newRow("other extension") << "ride.fits"
                                     << "*.fit" << false;
    QTest::newRow("question mark is one character") << "a.fit"
                                                    << "??.fit" << false;
    // The star can match empty text.
    QTest::newRow("star matches nothing") << ".fit"
                                          << "*.fit" << true;
    QTest::newRow("several stars") << "2024-01-ride.fit"
                                   << "*-*-*.fit" << true;
    // Blanks around the masks are ignored, and matching ignores case.
    QTest::newRow("second mask") << "x.txt"
                                 << " *.fit ; *.TXT" << true;
    // A list holding only a separator matches no name.
    QTest::newRow("no mask") << "x.fit"
                             << ";" << false;
  }

  void masksMatchWholeNamesWithoutCase() {
    QFETCH(QString, name);
    QFETCH(QString, masks);
    QFETCH(bool, matches);
    QCOMPARE(MatchesFileMask(name, masks), matches);
  }
};

QTEST_GUILESS_MAIN(FileSearchTest)
#include "file_search_test.moc"
