/*
 * Turns a configuration image (file records of identifier, index and bytes, with title fields)
 * into a text of "key = value" lines grouped under headings, and reads such a text back into an
 * image. Writing picks, for each parameter, the record that opening the file would take and
 * renders it through TPresentation. It then simulates the reader and, where the text alone would
 * not give the bytes back, adds "N.bytes" base lines or keeps the bytes alone. Other records
 * become "raw.N" lines, a "records" line keeps any order that differs from the catalogue, and "end
 * = count" closes the text. Reading collects the lines with duplicate and form checks, parses the
 * values in two rounds, rebuilds the records, and reports every problem with its line and column,
 * replacing the image only when there are none. The catalogue and the factory values are built
 * once and shared.
 */
#include "core/textform/ConfigurationText.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/common/TextParsing.h"
#include "core/configfile/CustomDriverFile.h"
#include "core/configfile/FileSections.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/domain/SectionCatalogue.h"
#include "core/params/DriverStorage.h"
#include "core/params/Parameters.h"
#include "core/presentation/Presentation.h"
#include "core/presentation/ValueText.h"

namespace {

// The reader's texts.
constexpr const char* kPositionText = "Строка %d, столбец %d: %s";
// Each %s or %d is filled in the order the Format call passes its values: kNotRecordText and
// kNotSecretText take the parameter's index twice.
constexpr const char* kExpectedAssignmentText = "ожидается строка вида \"номер = значение\"";
constexpr const char* kUnclosedHeadingText = "заголовок не закрыт скобкой \"]\"";
constexpr const char* kUnknownKeyText = "неизвестный ключ \"%s\"";
constexpr const char* kRepeatedKeyText = "\"%s\" уже задано в строке %d";
constexpr const char* kNotRecordText =
    "параметр #%d не запись: его значение задаётся одной строкой \"%d = ...\"";
constexpr const char* kMissingEntryText = "у записи #%d нет элемента %d: элементы нумеруются подряд с 1";
constexpr const char* kBothFormsText = "значение параметра #%d уже задано в строке %d";
constexpr const char* kHexText = "ожидаются байты в шестнадцатеричном виде (две цифры на байт)";
constexpr const char* kHexSizeText = "ожидается %d байт в шестнадцатеричном виде";
constexpr const char* kFormatVersionText = "версия формата: ожидается число от %d до %d";
constexpr const char* kProgramVersionText = "версия программы: ожидается \"a.b.c.d\", числа от 0 до 65535";
constexpr const char* kRawText =
    "ожидается \"идентификатор индекс байты\": два целых числа и байты в шестнадцатеричном виде";
constexpr const char* kOrderItemText = "в порядке записей: \"%s\" не параметр этого текста и не запись raw";
constexpr const char* kOrderTwiceText = "в порядке записей \"%s\" указано дважды";
constexpr const char* kOrderMissingText = "в порядке записей не указан параметр #%d";
constexpr const char* kOrderMissingRawText = "в порядке записей не указана запись raw.%d";
constexpr const char* kMoreProblemsText = "Ошибок больше %d: всего %d, показаны первые %d";
constexpr const char* kWithheldText =
    "значение параметра #%d \"%s\" в тексте скрыто: задайте его строкой \"%d = ...\" или возьмите из "
    "файла конфигурации, где оно есть";
constexpr const char* kWithheldNotInBaseText =
    "значение параметра #%d \"%s\" в тексте скрыто, а в файле, откуда его взять, его нет";
constexpr const char* kWithheldValueText =
    "у скрытого значения нет текста: чтобы задать значение, напишите \"%d = ...\"";
constexpr const char* kNotSecretText =
    "параметр #%d не скрывается: его значение задаётся строкой \"%d = ...\"";
// Appended after the name and unit comment of a "N.withheld" line.
constexpr const char* kWithheldComment = ": значение скрыто";
constexpr const char* kNoEndText =
    "текст обрезан: нет завершающей строки \"end = число значений\", которой заканчивается текст, "
    "выгруженный программой";
constexpr const char* kEndCountText =
    "текст обрезан: значений в тексте %d, а в завершающей строке указано \"%s\"";
constexpr const char* kEndNumberText = "ожидается число значений текста";
// Begins with two blanks, like every comment the writer appends, so a plain value followed by it
// still reads back as that value.
constexpr const char* kEndComment = "  # конец текста: число значений в нём";

// Key forms: "N.bytes" for a value's base bytes, "N.withheld" for a secret left out, and "raw.N"
// for a record the program does not know.
constexpr std::string_view kBytesSuffix = ".bytes";
constexpr std::string_view kWithheldSuffix = ".withheld";
constexpr std::string_view kRawPrefix = "raw.";

// --- lines --------------------------------------------------------------------------------------

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blanks; a carriage return is kept, which is why SplitLine removes
// a final one itself.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Characters (not bytes) before `offset`, plus one: the column a person counts.
int ColumnOf(std::string_view line, size_t offset) {
  // The offset is clamped to the line's length. For "Ёж = 1" the '=' is at byte 5, after 3
  // characters, so its column is 4.
  return static_cast<int>(Utf8Length(line.substr(0, std::min(offset, line.size())))) + 1;
}

// Key and Value are views into the caller's text and are valid only while that text lives.
struct TLine {
  enum TKind : uint8_t { Empty, Heading, Assignment, Broken } Kind = Empty;
  std::string_view Key;
  std::string_view Value;
  int KeyColumn = 1;
  int ValueColumn = 1;
  std::string Problem;  // Broken
};

// Where the comment of a value begins: a '#' at the value's start or after a blank, outside
// double quotes (a display group's quoted name may hold one).
size_t CommentStart(std::string_view text, size_t from) {
  bool quoted = false;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    // Every quote toggles the state, so an unclosed quote hides every later '#' on the line.
    if (c == '"') quoted = !quoted;
    if (c == '#' && !quoted && (i == from || Blank(text[i - 1]))) return i;
  }
  return std::string_view::npos;
}

TLine SplitLine(std::string_view text) {
  TLine line;
  // Lines of a CRLF text end in '\r', which is dropped so that it does not end up in the value.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  size_t start = 0;
  while (start < text.size() && Blank(text[start])) ++start;
  // A blank line or a line that starts with '#' is Empty and is skipped by the reader.
  if (start == text.size() || text[start] == '#') return line;
  // A heading is "[...]" followed only by blanks or a comment. Its caption is not kept: headings
  // only separate groups of lines.
  if (text[start] == '[') {
    const size_t close = text.find(']', start);
    const size_t rest = close == std::string_view::npos ? close : text.find_first_not_of(" \t", close + 1);
    if (close != std::string_view::npos && (rest == std::string_view::npos || text[rest] == '#')) {
      line.Kind = TLine::Heading;
      return line;
    }
    line.Kind = TLine::Broken;
    // The column points past the end of the line when no ']' exists, or at the first character
    // after it: in "[a] b" that is 'b', column 5.
    line.KeyColumn = ColumnOf(text, close == std::string_view::npos ? text.size() : rest);
    line.Problem = kUnclosedHeadingText;
    return line;
  }
  // The key ends at the first '=', so a key cannot hold one while a value can: "5 = a=b" gives the
  // value "a=b".
  const size_t eq = text.find('=', start);
  line.KeyColumn = ColumnOf(text, start);
  // A line with no '=' or with nothing before it, such as " = 3", is Broken.
  if (eq == std::string_view::npos || Trim(text.substr(start, eq - start)).empty()) {
    line.Kind = TLine::Broken;
    line.Problem = kExpectedAssignmentText;
    return line;
  }
  line.Kind = TLine::Assignment;
  line.Key = Trim(text.substr(start, eq - start));
  // ValueColumn points at the first character after the blanks following '=', where value problems
  // are shown.
  size_t valueStart = eq + 1;
  while (valueStart < text.size() && Blank(text[valueStart])) ++valueStart;
  const size_t comment = CommentStart(text, valueStart);
  // With no comment, npos takes the value to the end of the line.
  line.Value =
      Trim(text.substr(valueStart, comment == std::string_view::npos ? comment : comment - valueStart));
  line.ValueColumn = ColumnOf(text, valueStart);
  return line;
}

// Whether a value's text stands on a line as it is and reads back the same.
bool Plain(std::string_view value) {
  // Leading or trailing blanks would be trimmed away on reading, so a value with them is not
  // plain.
  if (value != Trim(value)) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F) return false;
    // C1 controls (U+0080..U+009F), as cp1251's 0x98 decodes.
    if (c == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) < 0xA0) return false;
  }
  // With the comment the writer may add: an open quote in the value would take it in.
  const std::string line = "0 = " + std::string(value) + "  # -";
  // The value is run through SplitLine on a sample line. `a "b` fails because its open quote hides
  // the comment, and `#x` fails because a '#' at the value's start begins a comment, leaving the
  // value empty.
  const TLine split = SplitLine(line);
  return split.Kind == TLine::Assignment && split.Value == value;
}

// A comment text on one line.
std::string OneLine(std::string text) { return std::string(Trim(OneLineText(std::move(text)))); }

std::string Hex(std::span<const uint8_t> bytes) { return value_text::HexText(bytes); }

bool ReadHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  // An odd number of hex digits is rejected before ReadHex; otherwise `bytes` is sized to half the
  // digits.
  if (text.size() % 2 != 0) return false;
  bytes.assign(text.size() / 2, 0);
  return value_text::ReadHex(text, bytes);
}

// --- the catalogue --------------------------------------------------------------------------------

struct THeading {
  std::string Caption;
  std::vector<int> Indexes;
};

struct TCatalogue {
  std::vector<THeading> Headings;    // chapters, sections, tabs; the rest last
  std::vector<int> RecordOrder;      // the order of a file saved from the window, then the rest
  std::vector<int> PositionInOrder;  // index -> position in RecordOrder
};

// The read indexes come first and then the write indexes not already there, so each index appears
// once and the read order is kept.
std::vector<int> BothOperations(TSectionId id, int channel) {
  std::vector<int> indexes = SectionParameterIndexes(id, TSectionOperation::Read, kAllSwitches, channel);
  for (int i : SectionParameterIndexes(id, TSectionOperation::Write, kAllSwitches, channel))
    if (std::find(indexes.begin(), indexes.end(), i) == indexes.end()) indexes.push_back(i);
  return indexes;
}

const TCatalogue& Catalogue() {
  // Built on the first call (a function-local static, initialised once even across threads). Each
  // parameter appears under exactly one heading: the first page that lists it.
  static const TCatalogue catalogue = [] {
    TCatalogue c;
    std::vector<bool> placed(ParameterCount, false);
    auto add = [&](std::string caption, const std::vector<int>& indexes) {
      THeading heading{std::move(caption), {}};
      for (int i : indexes)
        if (i >= 0 && i < ParameterCount && !placed[static_cast<size_t>(i)]) {
          placed[static_cast<size_t>(i)] = true;
          heading.Indexes.push_back(i);
        }
      // A heading whose parameters were all placed earlier is left out, so no heading in the text
      // is ever empty.
      if (!heading.Indexes.empty()) c.Headings.push_back(std::move(heading));
    };
    for (const TChapterDesc& chapter : Chapters()) {
      // Parameters seen only in chapters without an exchange scope end up in the closing heading
      // for the rest.
      if (!chapter.ExchangeScope) continue;
      // Channel 0 is read as channel 1.
      const int channel = chapter.IECChannel == 0 ? 1 : chapter.IECChannel;
      for (const TSectionPage& page : chapter.Pages) {
        const std::string caption = std::string(chapter.Caption) + " / " + std::string(Trim(page.Caption));
        // A union page gets one heading per member tab, captioned "chapter / page / tab", in tab
        // order.
        if (SectionDesc(page.Section).Kind == TSectionKind::Union) {
          for (const TSectionMember& member : MembersInTabOrder(page.Section))
            add(caption + " / " + std::string(member.TabCaption), BothOperations(member.Section, channel));
        } else {
          add(caption, BothOperations(page.Section, channel));
        }
      }
    }
    std::vector<int> rest;
    for (int i = 0; i < ParameterCount; ++i)
      if (!placed[static_cast<size_t>(i)]) rest.push_back(i);
    add("Прочие параметры", rest);

    std::vector<bool> ordered(ParameterCount, false);
    // RecordOrder begins with the read order of the full data set, each index kept once, and then
    // takes every remaining index in ascending order.
    for (int i : DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read))
      if (!ordered[static_cast<size_t>(i)]) {
        ordered[static_cast<size_t>(i)] = true;
        c.RecordOrder.push_back(i);
      }
    for (int i = 0; i < ParameterCount; ++i)
      if (!ordered[static_cast<size_t>(i)]) c.RecordOrder.push_back(i);
    // Inverse of RecordOrder: if RecordOrder starts {5, 2}, then PositionInOrder[5] is 0 and
    // PositionInOrder[2] is 1.
    c.PositionInOrder.assign(ParameterCount, 0);
    for (size_t p = 0; p < c.RecordOrder.size(); ++p)
      c.PositionInOrder[static_cast<size_t>(c.RecordOrder[p])] = static_cast<int>(p);
    return c;
  }();
  return catalogue;
}

// Every parameter's factory value: the bytes a value line is read over unless the text gives others.
const std::vector<std::vector<uint8_t>>& FactoryValues() {
  // Built once from a fresh storage filled with the factory configuration. Each vector's size is
  // the parameter's value size, which the constructor takes as SizeOf.
  static const std::vector<std::vector<uint8_t>> values = [] {
    TParameters parameters;
    auto storage = NewDriver<TDriverStorage>(&parameters);
    FillFactoryConfiguration(*storage);
    std::vector<std::vector<uint8_t>> v(ParameterCount);
    for (int i = 0; i < ParameterCount; ++i) {
      const auto bytes = storage->ElementAt(i)->Bytes();
      v[static_cast<size_t>(i)].assign(bytes.begin(), bytes.end());
    }
    return v;
  }();
  return values;
}

// --- values from texts ----------------------------------------------------------------------------

// One parameter's value as the text gives it.
struct TValueInput {
  int Index = 0;
  bool HasText = false;
  bool Entries = false;  // the record's entries rather than one line
  std::string One;
  std::vector<std::string> EntryTexts;
  // The bytes that parsing starts from. With HasText false they are the value itself.
  std::vector<uint8_t> Base;
};

// The values of the inputs, each read over its base bytes as the window reads a typed text; the
// few values read together with another one see the others' values. Two rounds: the second reads
// again the values that looked at another one, now that the others are known.
void ParseValues(const TPresentation& presentation, const std::vector<TValueInput>& inputs,
                 std::vector<std::vector<uint8_t>>& results, std::vector<std::string>& errors) {
  // Maps a parameter index to its slot in `inputs`; -1 for parameters the text does not give,
  // which `others` shows as empty.
  std::vector<int> position(ParameterCount, -1);
  for (size_t p = 0; p < inputs.size(); ++p)
    position[static_cast<size_t>(inputs[p].Index)] = static_cast<int>(p);
  // The others' values a reading sees: their base bytes in the first round, then what the first
  // round made of them.
  bool secondRound = false;
  bool looked = false;
  // Any call sets `looked`, even for a parameter missing from the inputs, so every input that
  // consults another value is parsed again.
  const TStoredBytesOf others = [&](int index) -> std::span<const uint8_t> {
    looked = true;
    if (index < 0 || index >= ParameterCount || position[static_cast<size_t>(index)] < 0) return {};
    const auto p = static_cast<size_t>(position[static_cast<size_t>(index)]);
    // Example: if A reads B, round one shows A B's base bytes and round two shows B's round-one
    // result. If B also reads A, B's round-two parse sees A's round-one value, not its round-two
    // one.
    return secondRound ? results[p] : inputs[p].Base;
  };
  auto parse = [&](const TValueInput& input, std::vector<uint8_t>& bytes, std::string& error) {
    // Parsing starts from a fresh copy of the base, so a repeated parse does not build on an
    // earlier result.
    bytes = input.Base;
    error.clear();
    if (!input.HasText) return;
    const bool ok = input.Entries
                        ? presentation.ParseEntries(input.Index, input.EntryTexts, bytes, error, others)
                        : presentation.Parse(input.Index, input.One, bytes, error, others);
    // A failed parse leaves the base bytes, and its message stays in `error`.
    if (!ok) bytes = input.Base;
  };

  results.assign(inputs.size(), {});
  errors.assign(inputs.size(), {});
  std::vector<size_t> again;
  for (size_t p = 0; p < inputs.size(); ++p) {
    looked = false;
    parse(inputs[p], results[p], errors[p]);
    if (looked) again.push_back(p);
  }
  // The second round sees the first round's values throughout: its own are set aside until done.
  secondRound = true;
  std::vector<std::vector<uint8_t>> second(again.size());
  std::vector<std::string> secondErrors(again.size());
  for (size_t k = 0; k < again.size(); ++k) parse(inputs[again[k]], second[k], secondErrors[k]);
  for (size_t k = 0; k < again.size(); ++k) {
    results[again[k]] = std::move(second[k]);
    errors[again[k]] = std::move(secondErrors[k]);
  }
}

// --- keys -----------------------------------------------------------------------------------------

bool ParameterNumber(std::string_view text, int& index) {
  // Accepts only numbers from 0 to ParameterCount - 1.
  return ParseInteger(text, index, 0, ParameterCount - 1);
}

std::string ProgramVersionText(uint32_t ms, uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
         std::to_string(ls & 0xFFFF);
}

bool ReadProgramVersion(std::string_view text, uint32_t& ms, uint32_t& ls) {
  uint32_t parts[4];
  for (int k = 0; k < 4; ++k) {
    // The first three parts must each end at a dot, and the last takes the rest, so "1.2.3" fails
    // for want of a third dot.
    const size_t dot = k < 3 ? text.find('.') : text.size();
    if (dot == std::string_view::npos || !ParseInteger(text.substr(0, dot), parts[k], 0, 65535)) return false;
    text.remove_prefix(k < 3 ? dot + 1 : dot);
  }
  // Every part is at most 65535, so shifting it by 16 fits in 32 bits; << binds tighter than |.
  ms = parts[0] << 16 | parts[1];
  ls = parts[2] << 16 | parts[3];
  return true;
}

// Problems in order of their lines, capped.
class TProblems {
 public:
  explicit TProblems(std::vector<TTextProblem>& out) : out_(out) {}
  void Add(int line, int column, std::string reason, bool cut = false) {
    ++count_;
    // Once the cap is reached, further problems are only counted, though they still make Any()
    // true.
    if (out_.size() < kMaxTextProblems) out_.push_back({line, column, std::move(reason), 0, cut});
  }
  bool Any() const { return count_ != 0; }
  void Finish() {
    // The stable sort keeps problems on the same line and column in the order they were added.
    std::stable_sort(out_.begin(), out_.end(), [](const TTextProblem& a, const TTextProblem& b) {
      // What concerns the whole text (no line) comes after the lines.
      const int lineA = a.Line == 0 ? INT_MAX : a.Line, lineB = b.Line == 0 ? INT_MAX : b.Line;
      return lineA != lineB ? lineA < lineB : a.Column < b.Column;
    });
    // The summary entry goes past the cap, so `out_` may hold kMaxTextProblems + 1 entries. Its
    // fourth field carries the full count.
    if (count_ > kMaxTextProblems)
      out_.push_back({0, 0,
                      Format(kMoreProblemsText, {static_cast<int>(kMaxTextProblems), static_cast<int>(count_),
                                                 static_cast<int>(kMaxTextProblems)}),
                      count_});
  }

 private:
  std::vector<TTextProblem>& out_;
  size_t count_ = 0;
};

// Lines and columns count from 1; 0 means the whole text.
struct TPlace {
  int Line = 0;
  int Column = 0;
};

// A value's text with where its key and its value stand.
struct TGiven {
  std::string Text;
  TPlace Key;
  TPlace Value;
};

}  // namespace

std::string TTextProblem::Text() const {
  // Problems about the whole text have no line and are shown as their reason alone.
  if (Line == 0) return Reason;
  return Format(kPositionText, {Line, Column, Reason});
}

struct TConfigurationText::TData {
  TPresentation Presentation{nullptr};
  // IdOf is -1 and SizeOf 0 for indexes the file has no element for.
  std::vector<int32_t> IdOf;       // index -> identifier
  std::map<int32_t, int> IndexOf;  // identifier -> index
  std::vector<size_t> SizeOf;      // index -> value size
};

// The value a file holds for a parameter: its last record of the parameter's identifier that fits,
// as opening the file takes it; null when it holds none.
const std::vector<uint8_t>* TConfigurationText::BaseValue(const TConfigurationImage& base, int index) const {
  const std::vector<uint8_t>* found = nullptr;
  // The loop does not stop at a match, so the last fitting record wins. Records whose size differs
  // from the parameter's are passed over.
  for (const TFileParameter& record : base.Records)
    if (record.ParameterID == data_->IdOf[static_cast<size_t>(index)] &&
        record.Value.size() == data_->SizeOf[static_cast<size_t>(index)])
      found = &record.Value;
  return found;
}

TConfigurationText::TConfigurationText(const TCustomDriverFile& file, const TCustomDriverNames* names)
    : data_(std::make_unique<TData>()) {
  data_->Presentation = TPresentation(names);
  data_->IdOf.assign(ParameterCount, -1);
  data_->SizeOf.assign(ParameterCount, 0);
  const auto& factory = FactoryValues();
  for (int i = 0; i < ParameterCount; ++i) {
    const TDriverElementFile* element = file.ElementAt(i);
    if (element == nullptr) continue;
    data_->IdOf[static_cast<size_t>(i)] = element->ParameterID();
    // emplace keeps the first index when two elements share one identifier.
    data_->IndexOf.emplace(element->ParameterID(), i);
    // The size a record must have comes from the factory values, not from the file.
    data_->SizeOf[static_cast<size_t>(i)] = factory[static_cast<size_t>(i)].size();
  }
}

TConfigurationText::~TConfigurationText() = default;

// --- writing --------------------------------------------------------------------------------------

std::string TConfigurationText::Write(const TConfigurationImage& image, TTextSecrets secrets) const {
  const TPresentation& presentation = data_->Presentation;
  const TCatalogue& catalogue = Catalogue();
  const auto& factory = FactoryValues();

  // Which records are values of parameters: the last record of a known identifier whose bytes fit
  // its parameter (the one opening the file takes). The others are kept as they are.
  std::vector<int> recordIndex(image.Records.size(), -1);
  std::vector<int> valueRecord(ParameterCount, -1);
  for (size_t r = 0; r < image.Records.size(); ++r) {
    const TFileParameter& record = image.Records[r];
    const auto found = data_->IndexOf.find(record.ParameterID);
    if (found == data_->IndexOf.end() ||
        data_->SizeOf[static_cast<size_t>(found->second)] != record.Value.size())
      continue;
    // A later fitting record for the same parameter demotes the earlier one to raw: with records 0
    // and 3 both for parameter 7, record 0 becomes raw and record 3 the value.
    if (valueRecord[static_cast<size_t>(found->second)] >= 0)
      recordIndex[static_cast<size_t>(valueRecord[static_cast<size_t>(found->second)])] = -1;
    valueRecord[static_cast<size_t>(found->second)] = static_cast<int>(r);
    recordIndex[r] = found->second;
  }
  // Gives the presentation the file's own bytes of other parameters for values shown in terms of
  // them; a parameter without a record gives empty bytes.
  const TStoredBytesOf others = [&](int index) -> std::span<const uint8_t> {
    if (index < 0 || index >= ParameterCount || valueRecord[static_cast<size_t>(index)] < 0) return {};
    return image.Records[static_cast<size_t>(valueRecord[static_cast<size_t>(index)])].Value;
  };

  // The values' texts in catalogue order, read back as the reader will: a value that does not come
  // back from its text over the factory bytes gets its own bytes as the base.
  std::vector<TValueInput> inputs;
  std::vector<const std::vector<uint8_t>*> exact;
  // Inputs follow the catalogue's record order, so the simulated reading sees them in the order
  // the reader will build them.
  for (int index : catalogue.RecordOrder) {
    const int r = valueRecord[static_cast<size_t>(index)];
    if (r < 0) continue;
    const std::vector<uint8_t>& bytes = image.Records[static_cast<size_t>(r)].Value;
    TValueInput input;
    input.Index = index;
    // The reader reads a value line over the factory bytes unless a ".bytes" line is given, so the
    // writer simulates exactly that.
    input.Base = factory[static_cast<size_t>(index)];
    input.HasText = true;
    if (presentation.IsRecord(index)) {
      input.EntryTexts = presentation.PresentEntries(index, bytes, others);
      // A record whose entries come back empty is written as one line instead.
      input.Entries = !input.EntryTexts.empty();
      if (!input.Entries) input.One = presentation.Present(index, bytes, others);
    } else {
      input.One = presentation.Present(index, bytes, others);
    }
    bool plain = Plain(input.One);
    for (const std::string& entry : input.EntryTexts) plain = plain && Plain(entry);
    // A text that cannot stand on a line is not written; the value's own bytes become its base,
    // and it is written as a ".bytes" line alone.
    if (!plain) {
      input.HasText = false;
      input.Base = bytes;
    }
    inputs.push_back(std::move(input));
    exact.push_back(&bytes);
  }
  // `based` marks inputs whose Base is the file's bytes, each of which gets a ".bytes" line.
  std::vector<bool> based(inputs.size(), false);
  for (size_t p = 0; p < inputs.size(); ++p) based[p] = !inputs[p].HasText;
  // Each round reads all inputs as the reader would. A mismatch first gives the text the record's
  // own bytes as its base; a value that already had them loses its text. Changing one base can
  // change what values that read others see, so rounds repeat, at most four times. Example: a
  // value with bytes its text does not show comes back with factory bytes there, gets its own
  // bytes as base, and matches in the next round.
  for (int round = 0; round < 4; ++round) {
    std::vector<std::vector<uint8_t>> results;
    std::vector<std::string> errors;
    ParseValues(presentation, inputs, results, errors);
    bool changed = false;
    for (size_t p = 0; p < inputs.size(); ++p) {
      if (results[p] == *exact[p]) continue;
      changed = true;
      // Over its own bytes a value's own text keeps them; should even that fail, the bytes alone.
      if (based[p]) inputs[p].HasText = false;
      inputs[p].Base = *exact[p];
      based[p] = true;
    }
    if (!changed) break;
  }
  // Maps a parameter to its input, or -1 when the file has no record for it.
  std::vector<int> inputOf(ParameterCount, -1);
  for (size_t p = 0; p < inputs.size(); ++p)
    inputOf[static_cast<size_t>(inputs[p].Index)] = static_cast<int>(p);

  std::string out;
  out.reserve(64 * inputs.size() + 1024);
  auto line = [&out](std::string_view text) {
    out.append(text);
    out.push_back('\n');
  };
  line("# " + std::string(kFormatTitle) + ": конфигурация в виде текста.");
  line("# \"номер = значение\": значение параметра так, как его показывает окно; после \"#\" - комментарий.");
  line("# \"номер.1 = ...\": элементы записи по одному в строке; \"номер.bytes\": байты, поверх которых");
  line("# читается строка значения; \"raw.N\": запись файла, неизвестная программе.");
  line("");
  line("[Файл]");
  line("format = " + std::to_string(image.FormatVersion) + "  # версия формата файла");
  line("program = " + ProgramVersionText(image.ProgramVersionMS, image.ProgramVersionLS) +
       "  # версия программы, записавшей файл");
  // A description that is not plain is written as its cp1251 bytes in hex; the reader decodes them
  // from cp1251.
  if (Plain(image.Description))
    line("description = " + image.Description + "  # набор данных");
  else {
    const std::string bytes = Utf8ToCp1251(image.Description);
    line("description.bytes = " +
         Hex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) + "  # набор данных");
  }
  // Optional fields are written only when non-empty. The reader leaves a field that is absent
  // empty.
  if (!image.Connection.empty()) line("connection = " + Hex(image.Connection) + "  # раздел подключения");
  if (!image.TitleUnused.empty())
    line("title.unused = " + Hex(image.TitleUnused) + "  # байты после описания, не используемые программой");
  if (!image.DataUnused.empty())
    line("data.unused = " + Hex(image.DataUnused) +
         "  # байты после последней записи, не используемые программой");

  // The order of the records, where it is not the catalogue's.
  std::vector<std::string> order;
  bool catalogueOrder = true;
  {
    // The order is written as items: "raw.N" for raw records numbered as they come, "i@k" for a
    // record whose index field k differs from its parameter i, and runs of consecutive indexes as
    // "a-b". Indexes 3, 4, 5, 9 give "3-5, 9".
    int lastPosition = -1;
    bool rawSeen = false;
    int raw = 0;
    int rangeStart = -1, rangeEnd = -1;
    auto flush = [&] {
      if (rangeStart < 0) return;
      order.push_back(rangeStart == rangeEnd ? std::to_string(rangeStart)
                                             : std::to_string(rangeStart) + "-" + std::to_string(rangeEnd));
      rangeStart = rangeEnd = -1;
    };
    for (size_t r = 0; r < image.Records.size(); ++r) {
      const int index = recordIndex[r];
      if (index < 0) {
        flush();
        order.push_back("raw." + std::to_string(++raw));
        rawSeen = true;
        continue;
      }
      const int position = catalogue.PositionInOrder[static_cast<size_t>(index)];
      // Catalogue order holds only when positions never go backwards and no value comes after a
      // raw record. Raws that all come last keep it, since the reader without a "records" line
      // puts raws after the values.
      if (rawSeen || position < lastPosition) catalogueOrder = false;
      lastPosition = position;
      if (image.Records[r].ParameterIndex != index) {
        catalogueOrder = false;
        flush();
        order.push_back(std::to_string(index) + "@" + std::to_string(image.Records[r].ParameterIndex));
        continue;
      }
      // A run extends by index, not by catalogue position.
      if (rangeStart >= 0 && index == rangeEnd + 1) {
        rangeEnd = index;
      } else {
        flush();
        rangeStart = rangeEnd = index;
      }
    }
    flush();
  }
  // Only a file whose order differs from the catalogue's gets a "records" line.
  if (!catalogueOrder) {
    std::string joined;
    for (const std::string& item : order) joined += (joined.empty() ? "" : ", ") + item;
    line("records = " + joined + "  # порядок записей в файле");
  }

  for (const THeading& heading : catalogue.Headings) {
    bool any = false;
    for (int index : heading.Indexes) {
      const int p = inputOf[static_cast<size_t>(index)];
      if (p < 0) continue;
      // A heading line is written only before its first value, so headings without values do not
      // appear.
      if (!any) {
        line("");
        line("[" + heading.Caption + "]");
        any = true;
      }
      const TValueInput& input = inputs[static_cast<size_t>(p)];
      const std::string_view unit = presentation.Unit(index);
      const std::string comment =
          "  # " + OneLine(presentation.DisplayName(index) + (unit.empty() ? "" : ", " + std::string(unit)));
      const std::string key = std::to_string(index);
      // A withheld secret says only that it is there; no line gives its value or its bytes.
      if (secrets == TTextSecrets::Withheld && IsSecretParameter(index)) {
        line(key + std::string(kWithheldSuffix) + " =" + comment + kWithheldComment);
        continue;
      }
      // The name comment goes on the ".bytes" line only when it is the parameter's only line.
      if (based[static_cast<size_t>(p)])
        line(key + std::string(kBytesSuffix) + " = " + Hex(input.Base) + (input.HasText ? "" : comment));
      if (!input.HasText) continue;
      if (input.Entries) {
        for (size_t e = 0; e < input.EntryTexts.size(); ++e)
          line(key + "." + std::to_string(e + 1) + " = " + input.EntryTexts[e] + (e == 0 ? comment : ""));
      } else {
        line(key + " = " + input.One + comment);
      }
    }
  }

  // Raws are numbered in record order from 1, as in the order items above, so "raw.N" names the
  // same record in both.
  int raw = 0;
  for (size_t r = 0; r < image.Records.size(); ++r) {
    if (recordIndex[r] >= 0) continue;
    if (raw == 0) {
      line("");
      line("[Записи, неизвестные программе: идентификатор, индекс, байты]");
    }
    const TFileParameter& record = image.Records[r];
    // A raw line holds three words, identifier, index field and hex bytes, which the reader splits
    // on blanks.
    line(std::string(kRawPrefix) + std::to_string(++raw) + " = " + std::to_string(record.ParameterID) + " " +
         std::to_string(record.ParameterIndex) + " " + Hex(record.Value));
  }
  // Every record is a value line or a raw one: their count closes the text.
  line("");
  // Each record becomes exactly one value line set or one raw line, so the count equals parameters
  // with lines plus raw lines, which is what the reader compares it with.
  line("end = " + std::to_string(image.Records.size()) + kEndComment);
  return out;
}

// --- reading --------------------------------------------------------------------------------------

bool TConfigurationText::Read(std::string_view bytes, TConfigurationImage& image,
                              std::vector<TTextProblem>& problems, TWithheldSecrets* withheld,
                              TTextOrigin origin) const {
  // Cleared first, so on return `problems` holds only this text's problems.
  problems.clear();
  // As every text another program saved is read; the byte-order mark is no part of the first line.
  const std::string decoded = TextOfFileBytes(bytes);
  std::string_view text = decoded;
  std::vector<int> leftOut;
  TProblems report(problems);
  const TPresentation& presentation = data_->Presentation;

  // All the lines given for one parameter; FirstLine is where it first appears.
  struct TParameterText {
    std::optional<TGiven> One;
    std::map<int, TGiven> Entries;
    std::optional<TGiven> Bytes;
    std::optional<TGiven> Withheld;
    int FirstLine = 0;
  };
  std::map<std::string, TGiven> header;
  std::map<int, TParameterText> values;
  std::map<int, TGiven> raws;

  int lineNumber = 0;
  // `<=` reads a last line that has no newline; a text ending in '\n' yields a final empty line,
  // which is skipped. Line numbers count from 1.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view rawLine = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const TLine line = SplitLine(rawLine);
    if (line.Kind == TLine::Broken) {
      report.Add(lineNumber, line.KeyColumn, line.Problem);
      continue;
    }
    if (line.Kind != TLine::Assignment) continue;
    const TGiven given{std::string(line.Value), {lineNumber, line.KeyColumn}, {lineNumber, line.ValueColumn}};
    // A repeat is reported at the later key, naming the line of the first one.
    auto repeated = [&](const TGiven& before) {
      report.Add(lineNumber, line.KeyColumn, Format(kRepeatedKeyText, {Excerpt(line.Key), before.Key.Line}));
    };
    auto store = [&](std::optional<TGiven>& slot) {
      if (slot)
        repeated(*slot);
      else
        slot = given;
    };
    const std::string_view key = line.Key;
    // "description" and "description.bytes" share one slot, so giving both is reported as a
    // repeat. The bytes form is also kept under its own name, which the title reading prefers.
    if (key == "format" || key == "program" || key == "description" || key == "description.bytes" ||
        key == "connection" || key == "title.unused" || key == "data.unused" || key == "records" ||
        key == "end") {
      const std::string name = key == "description.bytes" ? "description" : std::string(key);
      if (auto it = header.find(name); it != header.end())
        repeated(it->second);
      else
        header.emplace(name, given);
      if (key == "description.bytes") header["description.bytes"] = given;
      continue;
    }
    if (key.starts_with(kRawPrefix)) {
      int number = 0;
      // "raw." must be followed by a number from 1 to 2^30; anything else is an unknown key.
      if (!ParseInteger(key.substr(kRawPrefix.size()), number, 1, 1 << 30)) {
        report.Add(lineNumber, line.KeyColumn, Format(kUnknownKeyText, {Excerpt(key)}));
      } else if (auto it = raws.find(number); it != raws.end()) {
        repeated(it->second);
      } else {
        raws.emplace(number, given);
      }
      continue;
    }
    // Up to the first dot the key must be a parameter number: "12.3" is entry 3 of parameter 12,
    // while "12" alone is its one-line value.
    const size_t dot = key.find('.');
    int index = 0;
    if (!ParameterNumber(key.substr(0, dot), index)) {
      report.Add(lineNumber, line.KeyColumn, Format(kUnknownKeyText, {Excerpt(key)}));
      continue;
    }
    TParameterText& value = values[index];
    if (value.FirstLine == 0) value.FirstLine = lineNumber;
    if (dot == std::string_view::npos) {
      // A one-line value after entries of the same parameter is reported, naming the first entry's
      // line.
      if (!value.Entries.empty())
        report.Add(lineNumber, line.KeyColumn,
                   Format(kBothFormsText, {index, value.Entries.begin()->second.Key.Line}));
      else
        store(value.One);
      continue;
    }
    const std::string_view suffix = key.substr(dot);
    if (suffix == kBytesSuffix) {
      store(value.Bytes);
      continue;
    }
    if (suffix == kWithheldSuffix) {
      // A withheld line is accepted only for a secret parameter and only with an empty value.
      if (!IsSecretParameter(index))
        report.Add(lineNumber, line.KeyColumn, Format(kNotSecretText, {index, index}));
      else if (!line.Value.empty())
        report.Add(lineNumber, line.ValueColumn, Format(kWithheldValueText, {index}));
      else
        store(value.Withheld);
      continue;
    }
    int entry = 0;
    // Entry numbers run from 1 to 2^20; "12.x" is an unknown key.
    if (!ParseInteger(suffix.substr(1), entry, 1, 1 << 20)) {
      report.Add(lineNumber, line.KeyColumn, Format(kUnknownKeyText, {Excerpt(key)}));
      continue;
    }
    // Entries are only for record parameters, and never together with a one-line value.
    if (!presentation.IsRecord(index)) {
      report.Add(lineNumber, line.KeyColumn, Format(kNotRecordText, {index, index}));
      continue;
    }
    if (value.One) {
      report.Add(lineNumber, line.KeyColumn, Format(kBothFormsText, {index, value.One->Key.Line}));
      continue;
    }
    if (auto it = value.Entries.find(entry); it != value.Entries.end())
      repeated(it->second);
    else
      value.Entries.emplace(entry, given);
  }

  // The title.
  TConfigurationImage made;
  // A text without "format" leaves the image's default version; one outside the supported range is
  // reported at the value.
  if (auto it = header.find("format");
      it != header.end() &&
      !ParseInteger(it->second.Text, made.FormatVersion, kOldestFormatVersion, kFormatVersion))
    report.Add(it->second.Value.Line, it->second.Value.Column,
               Format(kFormatVersionText, {kOldestFormatVersion, kFormatVersion}));
  if (auto it = header.find("program");
      it != header.end() &&
      !ReadProgramVersion(it->second.Text, made.ProgramVersionMS, made.ProgramVersionLS))
    report.Add(it->second.Value.Line, it->second.Value.Column, kProgramVersionText);
  // Without a description line, the image takes the full data set's name.
  made.Description = std::string(DataSetDesc(TDataSetKind::All).Name);
  // "description.bytes" wins over "description"; its hex is decoded from cp1251.
  if (auto it = header.find("description.bytes"); it != header.end()) {
    std::vector<uint8_t> bytes;
    if (ReadHexBytes(it->second.Text, bytes))
      made.Description = Cp1251ToUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    else
      report.Add(it->second.Value.Line, it->second.Value.Column, kHexText);
  } else if (auto d = header.find("description"); d != header.end()) {
    made.Description = d->second.Text;
    // The file holds it in cp1251: a character it has no byte for is pointed at, not made a "?".
    if (std::string why; !value_text::Cp1251Only(d->second.Text, why)) {
      // The column moves to the first character cp1251 has no byte for: the value's column plus
      // the characters before it.
      size_t offset = 0;
      char32_t character = 0;
      FindNonCp1251(d->second.Text, offset, character);
      report.Add(d->second.Value.Line,
                 d->second.Value.Column +
                     static_cast<int>(Utf8Length(std::string_view(d->second.Text).substr(0, offset))),
                 why);
    }
  }
  // The three hex fields are read alike, each reported at its value when it is not hex.
  for (const auto& [key, bytes] :
       {std::pair{"connection", &made.Connection}, std::pair{"title.unused", &made.TitleUnused},
        std::pair{"data.unused", &made.DataUnused}}) {
    if (auto it = header.find(key); it != header.end() && !ReadHexBytes(it->second.Text, *bytes))
      report.Add(it->second.Value.Line, it->second.Value.Column, kHexText);
  }

  // The values.
  const auto& factory = FactoryValues();
  std::vector<TValueInput> inputs;
  std::vector<const TParameterText*> givenOf;
  for (const auto& [index, given] : values) {
    TValueInput input;
    input.Index = index;
    input.Base = factory[static_cast<size_t>(index)];
    // A withheld secret clashes with any other form. Otherwise its bytes come from withheld->Base
    // when that file has them, the parameter is left out when LeaveOut allows, or a problem is
    // reported.
    if (given.Withheld) {
      const TGiven& at = *given.Withheld;
      const TGiven* other = given.One               ? &*given.One
                            : given.Bytes           ? &*given.Bytes
                            : given.Entries.empty() ? nullptr
                                                    : &given.Entries.begin()->second;
      if (other != nullptr) {
        const bool otherFirst = other->Key.Line < at.Key.Line;
        const TGiven& later = otherFirst ? at : *other;
        report.Add(later.Key.Line, later.Key.Column,
                   Format(kBothFormsText, {index, (otherFirst ? *other : at).Key.Line}));
      } else if (const std::vector<uint8_t>* bytes =
                     withheld && withheld->Base ? BaseValue(*withheld->Base, index) : nullptr) {
        // HasText stays false, so ParseValues keeps these bytes unchanged.
        input.Base = *bytes;
        inputs.push_back(std::move(input));
        givenOf.push_back(&given);
      } else if (withheld && withheld->LeaveOut) {
        leftOut.push_back(index);
      } else {
        report.Add(at.Key.Line, at.Key.Column,
                   withheld && withheld->Base
                       ? Format(kWithheldNotInBaseText, {index, presentation.DisplayName(index)})
                       : Format(kWithheldText, {index, presentation.DisplayName(index), index}));
      }
      continue;
    }
    bool sound = true;
    if (given.Bytes) {
      std::vector<uint8_t> bytes;
      // ".bytes" must decode to exactly the factory value's size.
      if (!ReadHexBytes(given.Bytes->Text, bytes) || bytes.size() != input.Base.size()) {
        report.Add(given.Bytes->Value.Line, given.Bytes->Value.Column,
                   Format(kHexSizeText, {static_cast<int>(input.Base.size())}));
        sound = false;
      } else {
        input.Base = std::move(bytes);
      }
    }
    if (given.One) {
      input.HasText = true;
      input.One = given.One->Text;
    } else if (!given.Entries.empty()) {
      input.HasText = input.Entries = true;
      // The entry map is ordered, so the first gap is found: entries 1, 2, 4 are reported at entry
      // 4's line, as missing entry 3.
      int expected = 1;
      for (const auto& [number, entry] : given.Entries) {
        if (number != expected) {
          report.Add(entry.Key.Line, entry.Key.Column, Format(kMissingEntryText, {index, expected}));
          sound = false;
          break;
        }
        input.EntryTexts.push_back(entry.Text);
        ++expected;
      }
    }
    // Values with a problem are left out of parsing; the problem is already reported, so Read
    // fails anyway.
    if (!sound) continue;
    inputs.push_back(std::move(input));
    givenOf.push_back(&given);
  }
  std::vector<std::vector<uint8_t>> results;
  std::vector<std::string> errors;
  ParseValues(presentation, inputs, results, errors);
  for (size_t p = 0; p < inputs.size(); ++p) {
    if (errors[p].empty()) continue;
    const TParameterText& given = *givenOf[p];
    // Only inputs with text can fail to parse, so an input without a one-line value has at least
    // one entry.
    const TGiven* at = given.One ? &*given.One : &given.Entries.begin()->second;
    // A record's message names the entry it is about ("элемент 3: ..."): its own line.
    if (const size_t word = errors[p].find("элемент "); !given.One && word != std::string::npos) {
      const size_t digits = word + std::string_view("элемент ").size();
      const size_t colon = errors[p].find(':', digits);
      int entry = 0;
      if (colon != std::string::npos &&
          ParseInteger(std::string_view(errors[p]).substr(digits, colon - digits), entry) &&
          given.Entries.count(entry))
        at = &given.Entries.at(entry);
    }
    // A character the file cannot hold is pointed at where it stands.
    int column = at->Value.Column;
    size_t offset = 0;
    char32_t character = 0;
    // The column moves to the offending character only when the message names that character.
    if (FindNonCp1251(at->Text, offset, character) &&
        errors[p].find(CharacterText(character)) != std::string::npos)
      column += static_cast<int>(Utf8Length(std::string_view(at->Text).substr(0, offset)));
    report.Add(at->Value.Line, column, errors[p]);
  }

  // The records not known to the program.
  std::map<int, TFileParameter> rawRecords;
  for (const auto& [number, given] : raws) {
    std::string_view rest = given.Text;
    auto word = [&rest] {
      rest = Trim(rest);
      const size_t blank = rest.find_first_of(" \t");
      const std::string_view w = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
      return w;
    };
    TFileParameter record;
    // Three blank-separated words: "1001 5 0A0B" gives identifier 1001, index field 5 and bytes 0A
    // 0B; anything after the third word is a problem.
    const std::string_view id = word(), index = word(), bytes = word();
    if (!ParseInteger(id, record.ParameterID) || !ParseInteger(index, record.ParameterIndex) ||
        !ReadHexBytes(bytes, record.Value) || !Trim(rest).empty()) {
      report.Add(given.Value.Line, given.Value.Column, kRawText);
      continue;
    }
    rawRecords.emplace(number, std::move(record));
  }

  // The order of the records.
  std::map<int, size_t> resultOf;
  for (size_t p = 0; p < inputs.size(); ++p) resultOf.emplace(inputs[p].Index, p);
  // Builds a record from the parameter's identifier, the given index field and the parsed bytes.
  auto valueRecord = [&](int index, int32_t indexField) {
    const size_t p = resultOf.at(index);
    return TFileParameter{data_->IdOf[static_cast<size_t>(index)], indexField, results[p]};
  };
  if (auto it = header.find("records"); it != header.end()) {
    const TGiven& given = it->second;
    std::unordered_set<int> listed, listedRaws;
    std::string_view rest = given.Text;
    // The extra `listed.empty()` condition makes an empty "records" value read one empty item,
    // which is reported as not a parameter.
    while (!rest.empty() || listed.empty()) {
      const size_t comma = rest.find(',');
      const std::string_view item = Trim(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      auto bad = [&](const char* reason) {
        report.Add(given.Value.Line, given.Value.Column, Format(reason, {Excerpt(item)}));
      };
      int number = 0, first = 0, last = 0;
      int32_t indexField = 0;
      const size_t dash = item.find('-'), at = item.find('@');
      // "raw.N" needs a raw line N. A raw line whose text failed to read is counted as listed but
      // adds no record; its problem is already reported.
      if (item.starts_with(kRawPrefix) && ParseInteger(item.substr(kRawPrefix.size()), number) &&
          raws.count(number)) {
        if (!listedRaws.insert(number).second) bad(kOrderTwiceText);
        if (rawRecords.count(number)) made.Records.push_back(rawRecords.at(number));
      } else if (at != std::string_view::npos && ParameterNumber(item.substr(0, at), first) &&
                 ParseInteger(item.substr(at + 1), indexField) && values.count(first)) {
        if (!listed.insert(first).second) bad(kOrderTwiceText);
        if (resultOf.count(first)) made.Records.push_back(valueRecord(first, indexField));
      } else if (ParameterNumber(item.substr(0, dash), first) &&
                 (dash == std::string_view::npos ? (last = first, true)
                                                 : ParameterNumber(item.substr(dash + 1), last)) &&
                 first <= last && [&] {
                   for (int i = first; i <= last; ++i)
                     if (!values.count(i)) return false;
                   return true;
                 }()) {
        for (int i = first; i <= last; ++i) {
          if (!listed.insert(i).second) bad(kOrderTwiceText);
          // A parameter listed but left out (a problem, or a withheld secret left out) adds no
          // record.
          if (resultOf.count(i)) made.Records.push_back(valueRecord(i, i));
        }
      } else {
        bad(kOrderItemText);
      }
      if (rest.empty()) break;
    }
    // Every parameter that has lines and every raw line must be listed.
    for (const auto& [index, value] : values)
      if (!listed.count(index))
        report.Add(given.Value.Line, given.Value.Column, Format(kOrderMissingText, {index}));
    for (const auto& [number, raw] : raws)
      if (!listedRaws.count(number))
        report.Add(given.Value.Line, given.Value.Column, Format(kOrderMissingRawText, {number}));
  } else {
    // With no "records" line, values follow the catalogue order and raws follow by number, which
    // is the order the writer leaves unlisted.
    std::vector<int> indexes;
    for (const auto& [index, p] : resultOf) indexes.push_back(index);
    std::sort(indexes.begin(), indexes.end(), [&](int a, int b) {
      return Catalogue().PositionInOrder[static_cast<size_t>(a)] <
             Catalogue().PositionInOrder[static_cast<size_t>(b)];
    });
    for (int index : indexes) made.Records.push_back(valueRecord(index, index));
    for (auto& [number, record] : rawRecords) made.Records.push_back(record);
  }

  // A text the program wrote is whole only with its closing line and the count it gives: a text cut
  // anywhere, even within a value, loses that line.
  const int given = static_cast<int>(values.size() + raws.size());
  if (auto end = header.find("end"); end != header.end()) {
    int count = 0;
    const bool counted = ParseInteger(end->second.Text, count, 0, 1 << 30);
    // For an exported text, a missing or mismatched count is a problem marked as cut (the last
    // argument); for other origins, only a count that is not a number is reported.
    if (origin == TTextOrigin::Exported && (!counted || count != given))
      report.Add(end->second.Value.Line, end->second.Value.Column,
                 Format(kEndCountText, {given, Excerpt(end->second.Text)}), true);
    else if (!counted)
      report.Add(end->second.Value.Line, end->second.Value.Column, kEndNumberText);
  } else if (origin == TTextOrigin::Exported) {
    report.Add(0, 0, kNoEndText, true);
  }
  // What is written is what the program reads again.
  if (!report.Any())
    if (const uint64_t size = ConfigurationFileSize(made); size > kMaxConfigurationFileSize)
      report.Add(0, 0,
                 Format(kConfigurationFileTooLargeText,
                        {std::to_string(size), std::to_string(kMaxConfigurationFileSize)}));

  // Sorts the problems and adds the overflow summary before deciding.
  report.Finish();
  if (report.Any()) return false;
  // `image` and the left-out list are replaced only on success; on failure they keep what they
  // held.
  image = std::move(made);
  if (withheld) withheld->LeftOut = std::move(leftOut);
  return true;
}

// --- the storage ----------------------------------------------------------------------------------

TConfigurationImage ImageOfStorage(const TCustomDriverFile& file, const TCustomDriverStorage& storage,
                                   const TParametersList& list, const std::string& description) {
  // Only the description and records are set; the format and program version keep the image's
  // defaults.
  TCustomFileSections sections;
  sections.GetData()->SetDataFromDrivers(&file, &storage, &list);
  TConfigurationImage image;
  image.Description = description;
  image.Records = sections.GetData()->Parameters().Parameters;
  return image;
}

bool LoadImageIntoStorage(const TConfigurationImage& image, TCustomDriverFile& file,
                          TCustomDriverStorage& storage, TParametersList& list, std::string& description) {
  TCustomFileSections sections;
  // The record count is set from the records themselves.
  sections.GetData()->Parameters() = {static_cast<int32_t>(image.Records.size()), image.Records};
  // The fit is checked before anything is changed, so on false neither the storage, the list nor
  // `description` is touched.
  if (!sections.GetData()->FitsDrivers(&file, &storage)) return false;
  description = image.Description;
  sections.GetData()->GetDataToDrivers(&file, &storage, &list);
  return true;
}
