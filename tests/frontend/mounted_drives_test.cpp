// The drive list read from literal /proc/self/mountinfo lines: the kind of each
// mount, pseudo file systems left out, escaped mount points, broken lines, a
// mount point mounted again, and the fixed drives a search covers.
#include "frontend/framework/mounted_drives.h"

#include <QtTest>

using namespace korva::front;

// Lets TDriveKind travel in a QTest data column, as the rows of oneLineGivesItsDrive_data need it
// for their expected kind.
Q_DECLARE_METATYPE(korva::front::TDriveKind)

namespace {

// The block devices of the test's machine: sda (fixed), sdb (USB stick), sr0.
TBlockDeviceFacts FakeProbe(unsigned major, unsigned minor) {
  // Major 8 holds SCSI-style disks in blocks of 16 minors, so minors 0 to 15 are sda and its
  // partitions; this triple is what the rows expect to come out as Fixed.
  if (major == 8 && minor < 16) return {true, false, false};
  // Minors 16 to 31 are sdb; the second flag set here is what turns the rows on 8:17 and 8:18 into
  // Removable.
  if (major == 8 && minor >= 16 && minor < 32) return {true, true, false};
  // Major 11 is sr0; this third flag turns both its iso9660 and its udf rows into CdRom, so the
  // kind follows the device and not the file system type.
  if (major == 11) return {true, false, true};
  return {};  // anonymous devices (major 0) and unknown ones
}

// Renders drives as Root|FsType|kind number, one per line, so a whole list compares as one string
// and a failed check prints what was found.
QString Describe(const QList<TMountedDrive>& drives) {
  QStringList parts;
  for (const TMountedDrive& drive : drives)
    parts << QStringLiteral("%1|%2|%3")
                 .arg(drive.Root, drive.FsType)
                 .arg(static_cast<int>(drive.Kind));
  return parts.join(QLatin1Char('\n'));
}

}  // namespace

class MountedDrivesTest : public QObject {
  Q_OBJECT

 private slots:
  void oneLineGivesItsDrive_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("root");  // empty: the line gives no drive
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<TDriveKind>("kind");
    // Adds one row; root, fs and kind describe the single expected drive, and an empty root asks
    // for no drive at all, in which case fs and kind go unchecked.
    const auto row = [](const char* name, const char* line, const char* root, const char* fs,
                        TDriveKind kind) {
      QTest::newRow(name) << QByteArray(line) << QString::fromUtf8(root) << QString::fromUtf8(fs)
                          << kind;
    };
    // Each line follows the mountinfo layout: ID, parent ID, major:minor, root inside the file
    // system, mount point, options, optional fields, a lone - separator, then type, source and
    // super options.
    row("fixed disk", "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro",
        "/", "ext4", TDriveKind::Fixed);
    // Optional fields may be absent or repeated, so the separator has to be found rather than
    // fields counted.
    row("no optional field", "40 22 8:3 / /home rw,relatime - xfs /dev/sda3 rw", "/home", "xfs",
        TDriveKind::Fixed);
    row("two optional fields", "41 22 8:5 /data /srv rw shared:7 master:3 - ext4 /dev/sda5 rw",
        "/srv", "ext4", TDriveKind::Fixed);
    row("removable", "23 22 8:17 / /media/usb rw,nosuid shared:2 - vfat /dev/sdb1 rw", "/media/usb",
        "vfat", TDriveKind::Removable);
    // 0:50 is an anonymous device FakeProbe knows nothing of, so Network must come from the type
    // nfs4 alone.
    row("nfs", "24 22 0:50 / /mnt/nfs rw,relatime shared:3 - nfs4 server:/export rw,vers=4.2",
        "/mnt/nfs", "nfs4", TDriveKind::Network);
    row("nfs v3", "25 22 0:52 / /mnt/old rw - nfs server:/old rw,vers=3", "/mnt/old", "nfs",
        TDriveKind::Network);
    row("cifs", "26 22 0:51 / /mnt/share rw,relatime shared:4 - cifs //host/share rw", "/mnt/share",
        "cifs", TDriveKind::Network);
    row("cd-rom", "27 22 11:0 / /media/cdrom ro,relatime shared:5 - iso9660 /dev/sr0 ro",
        "/media/cdrom", "iso9660", TDriveKind::CdRom);
    row("udf on the optical drive", "28 22 11:0 / /media/dvd ro - udf /dev/sr0 ro", "/media/dvd",
        "udf", TDriveKind::CdRom);
    // RamDisk likewise comes from the type, tmpfs here and ramfs below, on major 0.
    row("ram disk", "29 22 0:26 / /run rw,nosuid,nodev shared:6 - tmpfs tmpfs rw,size=100k", "/run",
        "tmpfs", TDriveKind::RamDisk);
    row("ramfs", "30 22 0:28 / /mnt/ram rw - ramfs ramfs rw", "/mnt/ram", "ramfs",
        TDriveKind::RamDisk);
    // Mount points write a blank, tab or backslash as three octal digits, so \040 must come back
    // as a space.
    row("escaped blank", "31 22 8:6 / /home/my\\040rides rw shared:9 - ext4 /dev/sda6 rw",
        "/home/my rides", "ext4", TDriveKind::Fixed);
    row("escaped blank at the end", "32 22 8:18 / /media/stick\\040 rw - vfat /dev/sdb2 rw",
        "/media/stick ", "vfat", TDriveKind::Removable);
    row("escaped tab and backslash", "33 22 8:7 / /mnt/a\\011b\\134c rw - ext4 /dev/sda7 rw",
        "/mnt/a\tb\\c", "ext4", TDriveKind::Fixed);
    // Only two digits follow the backslash, so the text is kept instead of being read as an
    // escape.
    row("cut-off escape kept as written", "36 22 8:9 / /mnt/bad\\04 rw - ext4 /dev/sda9 rw",
        "/mnt/bad\\04", "ext4", TDriveKind::Fixed);
    // Octal 477 is 319, more than a byte holds, so this too stays as written.
    row("escape beyond a byte kept as written", "37 22 8:9 / /mnt/x\\477 rw - ext4 /dev/sda9 rw",
        "/mnt/x\\477", "ext4", TDriveKind::Fixed);
    // The root must equal the same bytes decoded by QString::fromUtf8.
    row("UTF-8 mount point", "34 22 8:8 / /mnt/ajo\xc3\xa4 rw - ext4 /dev/sda8 rw",
        "/mnt/ajo\xc3\xa4", "ext4", TDriveKind::Fixed);
    // Major 0 with a type that is neither network nor RAM disk still gives a drive, of kind
    // Unknown, rather than being dropped.
    row("unknown block device", "35 22 0:40 / /var/lib/docker rw - overlay overlay rw",
        "/var/lib/docker", "overlay", TDriveKind::Unknown);
    // These types are left out: each row expects an empty list although its line is otherwise well
    // formed.
    for (const char* pseudo : {"proc", "sysfs", "cgroup2", "devpts", "mqueue", "debugfs",
                               "securityfs", "autofs", "binfmt_misc", "devtmpfs", "nsfs"}) {
      const QByteArray line = "50 22 0:5 / /pseudo rw shared:1 - " + QByteArray(pseudo) + " " +
                              QByteArray(pseudo) + " rw";
      QTest::addRow("pseudo %s", pseudo) << line << QString() << QString() << TDriveKind::Unknown;
    }
    // From here on the lines are broken, and all but the last must give no drive rather than a
    // half-filled one.
    row("empty line", "", "", "", TDriveKind::Unknown);
    row("no separator", "22 1 8:2 / / rw,relatime shared:1 ext4 /dev/sda2 rw", "", "",
        TDriveKind::Unknown);
    row("separator at the end", "22 1 8:2 / / rw -", "", "", TDriveKind::Unknown);
    row("type without source", "22 1 8:2 / / rw - ext4", "", "", TDriveKind::Unknown);
    // Only four fields stand before the separator, so there is no mount point.
    row("too few fields before the separator", "22 1 8:2 / - ext4 /dev/sda2 rw", "", "",
        TDriveKind::Unknown);
    // A device number that does not parse still yields the drive, but its kind falls to Unknown.
    row("broken device number", "22 1 8x2 / /mnt/x rw - ext4 /dev/sda2 rw", "/mnt/x", "ext4",
        TDriveKind::Unknown);
  }
  void oneLineGivesItsDrive() {
    QFETCH(QByteArray, line);
    QFETCH(QString, root);
    QFETCH(QString, fsType);
    QFETCH(TDriveKind, kind);
    // The newline makes each row a complete table line.
    const QList<TMountedDrive> drives = ParseMountInfo(line + '\n', FakeProbe);
    if (root.isEmpty()) {
      QVERIFY2(drives.isEmpty(), qPrintable(Describe(drives)));
      return;
    }
    QCOMPARE(drives.size(), 1);
    QCOMPARE(drives[0].Root, root);
    QCOMPARE(drives[0].FsType, fsType);
    QCOMPARE(drives[0].Kind, kind);
  }

  void wholeTableKeepsOrderAndTheLastMountOfAPoint() {
    const QByteArray text =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "23 22 0:5 / /proc rw,nosuid shared:12 - proc proc rw\n"
        "24 22 8:17 / /media/usb\\040stick rw shared:2 - vfat /dev/sdb1 rw\n"
        "25 22 8:3 / /home rw shared:3 - ext4 /dev/sda3 rw\n"
        "26 22 0:26 / /tmp rw shared:4 - tmpfs tmpfs rw\n"
        "27 22 0:50 / /mnt/nfs rw shared:5 - nfs4 server:/export rw\n"
        "28 24 8:18 / /media/usb\\040stick rw shared:6 - exfat /dev/sdb2 rw\n"
        "29 22 8:4 / /var rw shared:7 - ext4 /dev/sda4 rw";  // no final newline
    const QList<TMountedDrive> drives = ParseMountInfo(text, FakeProbe);
    // Kinds print as numbers; by the rows above Fixed is 3, Removable 2, RamDisk 6 and Network 4.
    QCOMPARE(Describe(drives), QStringLiteral("/|ext4|3\n"
                                              "/media/usb stick|exfat|2\n"
                                              "/home|ext4|3\n"
                                              "/tmp|tmpfs|6\n"
                                              "/mnt/nfs|nfs4|4\n"
                                              "/var|ext4|3"));
    // Only the Fixed roots in list order, each followed by a semicolon.
    QCOMPARE(FixedDriveList(drives), QStringLiteral("/;/home;/var;"));
  }

  void withoutAProbeNoDiskCountsAsFixed() {
    // An empty TBlockDeviceProbe gives no facts for any device, so ext4 on 8:2 gets kind 0 while
    // tmpfs keeps RamDisk from its type alone.
    const QList<TMountedDrive> drives = ParseMountInfo(
        "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "26 22 0:26 / /tmp rw - tmpfs tmpfs rw\n",
        TBlockDeviceProbe());
    QCOMPARE(Describe(drives), QStringLiteral("/|ext4|0\n/tmp|tmpfs|6"));
    // With no Fixed drive the list is empty rather than a lone semicolon.
    QCOMPARE(FixedDriveList(drives), QString());
  }
};

QTEST_APPLESS_MAIN(MountedDrivesTest)
#include "mounted_drives_test.moc"
