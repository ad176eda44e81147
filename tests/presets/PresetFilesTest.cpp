// Preset files on disk: names and paths, saving, loading (only a whole good
// file reaches the tables), the listing, and file system failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "PresetFiles.h"

namespace aec {
namespace {

// Each test gets its own new temporary directory as the program directory, so files from one test
// never reach another, and the directory is removed when the fixture is destroyed.
class PresetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion in SetUp ends the test before its body runs, so no test uses an empty
    // program path.
    ASSERT_TRUE(dir_.isValid());
    programDir_ = dir_.path();
  }

  QString PresetDir() const { return PresetDirectoryPath(programDir_); }

  // Every cell gets its own value, seed + c * 1000 + j, so a cell that moves or goes missing shows
  // up. For example, seed 100, channel 2, column 5 gives 2105. The loop runs up to and including
  // PresetLastColumn(c), so the column just past the uploaded cells is filled too.
  static ParamStore FilledStore(std::int32_t seed) {
    ParamStore store;
    for (int c = 0; c < PresetChannelCount; ++c) {
      for (int j = 0; j <= PresetLastColumn(c); ++j)
        store.ChannelBlock.Set(c, j, seed + c * 1000 + j);
    }
    return store;
  }

  // An unreadable or missing file gives an empty array, which then fails the startsWith check
  // below.
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // True only when the file opened and every byte was written.
  static bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }

  QTemporaryDir dir_;
  QString programDir_;
};

// The name is kept as given, dots and non-ASCII text included, and ".Zmcf" is appended. So "x.y"
// becomes x.y.Zmcf, not x.Zmcf.
TEST_F(PresetFilesTest, PathsAreBuiltFromTheProgramDirectory) {
  EXPECT_EQ(ModeRootPath("/opt/aec"), "/opt/aec/Mode");
  EXPECT_EQ(PresetDirectoryPath("/opt/aec"), "/opt/aec/Mode/K2500Mode");
  EXPECT_EQ(PresetFilePath("/opt/aec", "abc"), "/opt/aec/Mode/K2500Mode/abc.Zmcf");
  EXPECT_EQ(PresetFilePath("/opt/aec", "x.y"), "/opt/aec/Mode/K2500Mode/x.y.Zmcf");
  EXPECT_EQ(PresetFilePath("/opt/aec", "歌厅"), "/opt/aec/Mode/K2500Mode/歌厅.Zmcf");
}

TEST_F(PresetFilesTest, NamesThatWouldLeaveThePresetDirectoryAreInvalid) {
  for (const char* name : {"abc", "x.y", "My preset", "歌厅 1"}) {
    EXPECT_TRUE(IsValidPresetName(QString::fromUtf8(name))) << name;
  }
  // Rejected names are the empty name, separators of either kind, a parent reference and a control
  // character.
  for (const char* name : {"", "../abc", "a/b", "a\\b", "tab\there"}) {
    EXPECT_FALSE(IsValidPresetName(QString::fromUtf8(name))) << name;
  }
}

// A prefix matches only whole path parts: /usrlocal and /optical are outside /usr and /opt, while
// /opt itself counts. /usr/bin/../lib is resolved before matching, and the empty path matches
// nothing.
TEST_F(PresetFilesTest, AnInstalledProgramIsOneUnderASystemPrefix) {
  const QStringList prefixes = SystemInstallPrefixes();
  const struct {
    const char* directory;
    bool installed;
  } cases[] = {
      {"/usr/bin", true},        {"/usr/local/bin", true},
      {"/opt/aec/bin", true},    {"/opt", true},
      {"/usr/bin/../lib", true}, {"/home/ktv/aec", false},
      {"/usrlocal/bin", false},  {"/optical/aec", false},
      {"/tmp/build/bin", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUnderPrefix(QString::fromLatin1(c.directory), prefixes), c.installed)
        << c.directory;
  }
  // A link into a prefix counts as the place it leads to.
  const QString link = programDir_ + "/bin";
  // This link points at /usr/bin, so it has to exist on the test machine.
  ASSERT_TRUE(QFile::link("/usr/bin", link));
  EXPECT_TRUE(IsUnderPrefix(link, prefixes));
  EXPECT_FALSE(IsUnderPrefix(programDir_, prefixes));
  // The prefix list can be given by the caller: the temporary directory is under no system prefix,
  // but a child of a listed prefix is.
  EXPECT_TRUE(IsUnderPrefix(programDir_ + "/x", {programDir_}));
}

TEST_F(PresetFilesTest, EnsurePresetDirectoryCreatesBothLevels) {
  EXPECT_TRUE(EnsurePresetDirectory(programDir_));
  EXPECT_TRUE(QFileInfo(ModeRootPath(programDir_)).isDir());
  EXPECT_TRUE(QFileInfo(PresetDir()).isDir());
  // Calling it again on existing directories still reports success.
  EXPECT_TRUE(EnsurePresetDirectory(programDir_));  // already there
}

TEST_F(PresetFilesTest, SaveThenLoadRestoresTheBlock) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  const ParamStore saved = FilledStore(100);
  const QString name = QString::fromUtf8("歌厅");
  ASSERT_TRUE(SavePreset(programDir_, name, saved).ok());

  const QByteArray bytes = ReadAll(PresetFilePath(programDir_, name));
  // The file opens with two fixed header lines, whatever the stored values are.
  EXPECT_TRUE(bytes.startsWith("0D09B138E451\r\n134CE76FBB4220CD\r\n"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // Equal counts of CRLF and LF mean every line ends in CRLF and no bare LF appears.
  EXPECT_EQ(bytes.count("\r\n"), 517);
  EXPECT_EQ(bytes.count('\n'), 517);

  // A different seed makes every cell start with a value other than the saved one, so each
  // restored cell is a real change.
  ParamStore loaded = FilledStore(-5);
  const ParamStore before = loaded;
  loaded.ChannelBlock.Set(9, 3, 2);  // not in the file: stays
  const PresetReadResult result = LoadPreset(programDir_, name, loaded);
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.error);
  // Every cell the upload sends comes back; the column past them, written
  // too, is left as it was.
  for (int c = 0; c < PresetChannelCount; ++c) {
    // The strict < covers only the uploaded columns. Column PresetLastColumn(c), which FilledStore
    // filled in both stores, is checked separately below.
    for (int j = 0; j < PresetLastColumn(c); ++j) {
      ASSERT_EQ(loaded.ChannelBlock.Get(c, j), saved.ChannelBlock.Get(c, j)) << c << "," << j;
    }
    const int past = PresetLastColumn(c);
    EXPECT_EQ(loaded.ChannelBlock.Get(c, past), before.ChannelBlock.Get(c, past)) << c;
  }
  EXPECT_EQ(loaded.ChannelBlock.Get(9, 3), 2);
}

TEST_F(PresetFilesTest, SavingReplacesAnOlderFile) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  ASSERT_TRUE(SavePreset(programDir_, "a", FilledStore(1)).ok());
  ASSERT_TRUE(SavePreset(programDir_, "a", FilledStore(2)).ok());
  ParamStore loaded;
  ASSERT_TRUE(LoadPreset(programDir_, "a", loaded).ok());
  // Seed 2 at cell (0,0) gives 2 + 0 + 0 = 2, while the first save held 1, so the second file
  // replaced the first.
  EXPECT_EQ(loaded.ChannelBlock.Get(0, 0), 2);
}

// Files that fail any test leave the store exactly as it was.
TEST_F(PresetFilesTest, BadFilesChangeNothing) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  ASSERT_TRUE(SavePreset(programDir_, "good", FilledStore(7)).ok());
  const QByteArray good = ReadAll(PresetFilePath(programDir_, "good"));

  QByteArray badChecksum = good;
  // Searching back from size - 3 skips the file's final CRLF and finds the one before the last
  // line. Adding 2 gives the start of that last line. The replace then swaps the line's contents
  // and keeps the final CRLF.
  const qsizetype lastLine = badChecksum.lastIndexOf("\r\n", badChecksum.size() - 3) + 2;
  badChecksum.replace(lastLine, badChecksum.size() - 2 - lastLine,
                      QByteArray::fromStdString(ScrambleLine("CCCCK: 99")));
  QByteArray badValue = good;
  // The first character of the third line (just after the second CRLF) becomes 'Z', which is not a
  // hex digit.
  badValue[good.indexOf("\r\n", good.indexOf("\r\n") + 2) + 2] = 'Z';

  struct Case {
    const char* name;
    QByteArray bytes;
    PresetError error;
  };
  // Each case trips a different check. Half a file has too few lines, an empty file has no header,
  // and one byte over PresetFileSizeLimit is refused for its size.
  const std::vector<Case> cases{
      {"checksum", badChecksum, PresetError::BadChecksum},
      {"hex", badValue, PresetError::NotHex},
      {"truncated", good.left(good.size() / 2), PresetError::BadLineCount},
      {"empty", QByteArray(), PresetError::BadHeader},
      {"huge", QByteArray(PresetFileSizeLimit + 1, 'A'), PresetError::FileTooLarge},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(PresetFilePath(programDir_, c.name), c.bytes)) << c.name;
    ParamStore store = FilledStore(-900);
    const ParamStore before = store;
    const PresetReadResult result = LoadPreset(programDir_, c.name, store);
    EXPECT_EQ(result.error, c.error) << c.name;
    // The whole block is compared, so even a partly applied load would fail here.
    EXPECT_EQ(store.ChannelBlock, before.ChannelBlock) << c.name;
  }
}

TEST_F(PresetFilesTest, FilesThatCannotBeOpenedAreNotFound) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  // "folder" maps to folder.Zmcf, which exists but is a directory. Loading it is reported the same
  // way as a missing file.
  ASSERT_TRUE(QDir(PresetDir()).mkdir("folder.Zmcf"));
  ParamStore store = FilledStore(3);
  const ParamStore before = store;
  // When loading, the empty name and "../Mode" give FileNotFound, while saving the same kind of
  // names gives BadName.
  for (const char* name : {"missing", "", "folder", "../Mode"}) {
    const PresetReadResult result = LoadPreset(programDir_, QString::fromUtf8(name), store);
    EXPECT_EQ(result.error, PresetError::FileNotFound) << name;
    EXPECT_EQ(PresetErrorText(result.error), "文件不存在");
  }
  EXPECT_EQ(store.ChannelBlock, before.ChannelBlock);
}

TEST_F(PresetFilesTest, WriteFailuresAreReportedWithTheSystemsWords) {
  const ParamStore store = FilledStore(0);
  // The preset directory was never created.
  PresetWriteResult missingDir = SavePreset(programDir_, "x", store);
  EXPECT_EQ(missingDir.error, PresetError::WriteFailed);
  EXPECT_FALSE(missingDir.detail.isEmpty());

  // A path whose parent is a plain file, and a path that is a directory.
  ASSERT_TRUE(WriteBytes(programDir_ + "/plain", "x"));
  ASSERT_TRUE(QDir(programDir_).mkdir("taken.Zmcf"));
  for (const QString& path : {programDir_ + "/plain/x.Zmcf", programDir_ + "/taken.Zmcf"}) {
    const PresetWriteResult result = WritePresetFile(path, store);
    EXPECT_EQ(result.error, PresetError::WriteFailed) << path.toStdString();
    EXPECT_FALSE(result.detail.isEmpty());
  }
  // The failed write left the directory in place rather than replacing it.
  EXPECT_TRUE(QFileInfo(programDir_ + "/taken.Zmcf").isDir());
}

TEST_F(PresetFilesTest, InvalidNamesAreNotWritten) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  // Bad names are refused before anything touches the disk. "../escape" would otherwise have
  // landed in the Mode root, which the check below confirms stays empty.
  for (const char* name : {"", "../escape", "a/b"}) {
    EXPECT_EQ(SavePreset(programDir_, QString::fromUtf8(name), ParamStore{}).error,
              PresetError::BadName)
        << name;
  }
  EXPECT_FALSE(QFileInfo::exists(ModeRootPath(programDir_) + "/escape.Zmcf"));
  EXPECT_TRUE(QDir(PresetDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PresetFilesTest, ListingIsSortedIgnoringCaseAndCutAtTheFirstDot) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  // The file list mixes cases: a differently cased extension (c.ZMCF), a trailing extra suffix
  // (x.Zmcf.bak), a name with an inner dot (x.y.Zmcf) and an unrelated file (note.txt).
  for (const char* file : {"b.Zmcf", "x.Zmcf.bak", "A.Zmcf", "x.y.Zmcf", "c.ZMCF", "note.txt"}) {
    ASSERT_TRUE(WriteBytes(PresetDir() + "/" + file, "1"));
  }
  ASSERT_TRUE(QDir(PresetDir()).mkdir("d.Zmcf"));  // directories are not listed
  // note.txt is left out. Both x.y.Zmcf and x.Zmcf.bak show as "x", because the name is cut at its
  // first dot and duplicates are kept. c.ZMCF is listed, and A, b, c sort without regard to case.
  EXPECT_EQ(ListPresetNames(PresetDir()), (QStringList{"A", "b", "c", "x", "x"}));
  // A directory that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ListPresetNames(programDir_ + "/nowhere").isEmpty());
}

TEST_F(PresetFilesTest, ListingHoldsAtMostTheTableSize) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  // Names are zero-padded to three digits so that text order matches number order. Unpadded, p10
  // would sort before p2.
  for (int i = 0; i < FileNameTableSize + 4; ++i) {
    ASSERT_TRUE(WriteBytes(PresetDir() + QString("/p%1.Zmcf").arg(i, 3, 10, QChar('0')), "1"));
  }
  const QStringList names = ListPresetNames(PresetDir());
  // Only the first FileNameTableSize names in sorted order are kept, so the four extra files fall
  // off the end.
  ASSERT_EQ(names.size(), FileNameTableSize);
  EXPECT_EQ(names.front(), "p000");
  EXPECT_EQ(names.back(), "p200");
}

// The overwrite question asks the file system, not the list: x.y.Zmcf is
// listed as "x" but saving "x.y" replaces it.
TEST_F(PresetFilesTest, ExistingFilesAreFoundByTheirFullName) {
  ASSERT_TRUE(EnsurePresetDirectory(programDir_));
  ASSERT_TRUE(WriteBytes(PresetDir() + "/x.y.Zmcf", "1"));
  ASSERT_TRUE(WriteBytes(PresetDir() + "/x.Zmcf.bak", "1"));
  EXPECT_TRUE(PresetFileExists(programDir_, "x.y"));
  // x.Zmcf.bak is listed as "x" yet does not count as the file for "x": only x.Zmcf does.
  EXPECT_FALSE(PresetFileExists(programDir_, "x"));
  // The empty name maps to no file.
  EXPECT_FALSE(PresetFileExists(programDir_, ""));
  ASSERT_TRUE(SavePreset(programDir_, "x", ParamStore{}).ok());
  EXPECT_TRUE(PresetFileExists(programDir_, "x"));
}

}  // namespace
}  // namespace aec
