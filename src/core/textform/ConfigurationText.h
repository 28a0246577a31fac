#pragma once
// A configuration file as text, for people to read, review, compare and keep under version control,
// and back into the very same file.
//
//   # comments and blank lines anywhere
//   [Конфигурация / Системные / Время]        headings by chapter, section and tab (for the reader
//                                              only; import ignores them)
//   format = 9                                 the file's title: format version, writing program,
//   program = 1.0.0.0                          data-set description; "connection" holds the bytes of
//   description = Все параметры                a connection section that has any, "title.unused"
//                                              and "data.unused" the bytes another writer left
//                                              after the description and after the last record
//   324 = да  # Name, unit                     one value, as the window shows it
//   41.1 = entry                               a record, one entry per line (entries 1, 2, ...)
//   41.bytes = 0A0B                            the stored bytes the value line is read over, where
//                                              the text alone does not give every byte back
//   27208.withheld =                           a secret (a password) the text does not give: its
//                                              bytes come from another file when read back
//   raw.1 = 27300 27300 0A0B                   a record the program does not know: identifier,
//                                              index and bytes as the file has them
//   records = 5-9, 2, raw.1                    the file's order of records, where it is not the
//                                              catalogue's order (parameter numbers, "N@I" for a
//                                              record with another index field)
//   end = 441                                  the closing line: how many values (parameters and
//                                              raw records) the text holds, so that a text cut
//                                              short is told from a whole one
//
// Writing gives the same text for the same file. Reading is forgiving about layout (comments,
// blank lines, lines and headings in any order) and strict about meaning: an unknown key, a key
// given twice, a value the window would refuse, a broken record line are errors with their line,
// column and reason; with any error nothing is made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/configfile/FileWorker.h"

class TCustomDriverFile;
class TCustomDriverNames;
class TCustomDriverStorage;
class TParametersList;

struct TTextProblem {
  int Line = 0;  // from 1; 0 for a problem of the whole text
  int Column = 0;
  std::string Reason;
  // The entry after the first kMaxTextProblems: how many problems there were in all.
  size_t Total = 0;
  // The text is not whole: its closing line is missing or gives another count of values.
  bool Cut = false;
  // "Строка 12, столбец 7: ..."
  std::string Text() const;
};

// At most this many problems are listed; one more entry then says that there were more.
constexpr size_t kMaxTextProblems = 50;

// The largest text read: the text of the largest file the program reads, every byte as two
// hexadecimal digits, with room for its lines and comments.
constexpr uint64_t kMaxConfigurationTextSize = 8 * kMaxConfigurationFileSize;

// Where a text comes from: written by the program, whole only with its closing line and the count
// of values it gives, or written or edited by hand, when no closing line is asked for.
enum class TTextOrigin { Exported, HandWritten };

// Whether a text holds the secrets (IsSecretParameter) or withholds them.
enum class TTextSecrets { Written, Withheld };

// What reading does with a secret the text withholds: its bytes come from `Base` (the image of a
// configuration file) when that holds it; with `LeaveOut` it stays out of the file made and is
// listed in `LeftOut`; otherwise it is a problem that names the parameter.
struct TWithheldSecrets {
  const TConfigurationImage* Base = nullptr;
  bool LeaveOut = false;
  std::vector<int> LeftOut;
};

class TConfigurationText {
 public:
  // `file` gives the parameters' file identifiers, `names` their names (none: "#41").
  TConfigurationText(const TCustomDriverFile& file, const TCustomDriverNames* names);
  ~TConfigurationText();
  TConfigurationText(const TConfigurationText&) = delete;
  TConfigurationText& operator=(const TConfigurationText&) = delete;

  // UTF-8 with LF line ends.
  std::string Write(const TConfigurationImage& image, TTextSecrets secrets = TTextSecrets::Written) const;
  // False with the problems (the image untouched) when the text does not make a file, or makes one
  // larger than the program reads. `text` is a file's bytes, read as every text file another program
  // saved is read (TextOfFileBytes): UTF-8 or cp1251 (Notepad's "ANSI"), with or without a
  // byte-order mark, lines ended by LF or CR LF.
  bool Read(std::string_view text, TConfigurationImage& image, std::vector<TTextProblem>& problems,
            TWithheldSecrets* withheld = nullptr, TTextOrigin origin = TTextOrigin::Exported) const;

 private:
  const std::vector<uint8_t>* BaseValue(const TConfigurationImage& base, int index) const;

  struct TData;
  std::unique_ptr<TData> data_;
};

// The image of a file saved from `storage` with the listed parameters and the description, as the
// file driver would write it.
TConfigurationImage ImageOfStorage(const TCustomDriverFile& file, const TCustomDriverStorage& storage,
                                   const TParametersList& list, const std::string& description);
// Takes an image into the storage as opening its file does; false (nothing changed) when a record
// of a known identifier does not fit its parameter. `list` receives the parameters that got a value.
bool LoadImageIntoStorage(const TConfigurationImage& image, TCustomDriverFile& file,
                          TCustomDriverStorage& storage, TParametersList& list, std::string& description);
