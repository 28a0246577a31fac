#include "core/exchange/ReadBack.h"

#include "core/common/Format.h"
#include "core/lum/LumCommandsMeasuring.h"
#include "core/params/ParameterIndexes.h"

const char* const kReadBackHeading = "Проверка записи чтением.";
const char* const kReadBackFailedText =
    "Процесс обмена данными завершён. Запись не подтверждена чтением из прибора. Подробности на закладке "
    "\"Протокол работы\".";

namespace {

constexpr const char* kDifferenceText = "    Запись не подтверждена: \"%s\": записано %s, в приборе %s.";
constexpr const char* kLeftOutText = "    Не сравнивается \"%s\": %s.";

// The work modes that are actions: the meter carries them out and stops, so the mode reads back 0.
constexpr uint8_t kModeResetArchives = 2;
constexpr uint8_t kModeFactorySettings = 7;

constexpr const char* kClockMoves = "часы прибора идут дальше после записи";
constexpr const char* kMaximaRecorded = "после сброса прибор снова фиксирует максимумы мощности";
constexpr int kMaxPowerLast = pi::MaxPowerFirst + 3 * pi::MaxPowerRecords - 1;

struct TExclusion {
  int First;
  int Last;
  const char* Reason;
  // Left out only for these sent values (the first byte); none: always.
  std::initializer_list<uint8_t> OnlyFor;
};

const TExclusion kExclusions[] = {
    {pi::CurrentDateTime, pi::CurrentDateTime, kClockMoves, {}},
    {pi::Password1, pi::Password2, "прибор не выдаёт пароли", {}},
    {pi::MaxPowerFirst, kMaxPowerLast, kMaximaRecorded, {}},
    {pi::WorkRegime,
     pi::WorkRegime,
     "режим выполнен как действие, после него прибор остановлен",
     {kModeResetArchives, kModeFactorySettings}},
};

}  // namespace

const char* ReadBackExclusion(int index, std::span<const uint8_t> sent) {
  for (const TExclusion& e : kExclusions) {
    if (index < e.First || index > e.Last) continue;
    if (e.OnlyFor.size() == 0) return e.Reason;
    for (uint8_t value : e.OnlyFor)
      if (!sent.empty() && sent[0] == value) return e.Reason;
  }
  return nullptr;
}

const char* MovedByTheMeter(int index) {
  if (index == pi::CurrentDateTime) return kClockMoves;
  if (index >= pi::MaxPowerFirst && index <= kMaxPowerLast) return kMaximaRecorded;
  return nullptr;
}

std::vector<TValueDifference> CompareWithMeterValues(const TParameterValues& ours,
                                                     const TParameterValues& meter) {
  // Byte for byte: a write sends every byte of a value, those no control shows included; but a value
  // the meter would keep at its own resolution is compared as it would keep it.
  TParameterValues sent = ours;
  AtMeterResolution(sent);
  std::vector<TValueDifference> all = CompareParameterBytes(sent, meter);
  std::erase_if(all, [](const TValueDifference& d) { return MovedByTheMeter(d.Index) != nullptr; });
  return all;
}

TReadBackOutcome CompareReadBack(const TParameterValues& sent, const TParameterValues& read) {
  TReadBackOutcome outcome;
  TParameterValues compared, got;
  for (int index : sent.Indexes()) {
    const std::vector<uint8_t>& bytes = *sent.Find(index);
    if (const char* reason = ReadBackExclusion(index, bytes)) {
      outcome.LeftOut.push_back({index, reason});
      continue;
    }
    compared.Set(index, bytes);
    // A parameter the read did not bring counts as a difference: nothing confirms it.
    if (const std::vector<uint8_t>* back = read.Find(index)) got.Set(index, *back);
  }
  AtMeterResolution(compared);
  outcome.Differences = CompareParameterValues(compared, got);
  outcome.Compared = static_cast<int>(compared.Indexes().size());
  return outcome;
}

std::string ReadBackDifferenceLine(const TDifferenceText& d) {
  return Format(kDifferenceText, {d.Name, d.A, d.B});
}

std::string ReadBackLeftOutLine(const std::string& name, const char* reason) {
  return Format(kLeftOutText, {name, reason});
}
