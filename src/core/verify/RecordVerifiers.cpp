/*
 * Implements the per-record verifiers. Each one reads its element's raw bytes through
 * Element().Bytes() and walks fixed-size entries at fixed offsets. It returns false with a message
 * naming the parameter and the entry at the first bad field. Multi-byte fields are decoded by
 * Word16 and Single. The measurer/number pairs of the three lists share CheckMeasurer with
 * per-list texts. Port records are checked against range tables and cross-field rules. The
 * load-zone verifier decodes times into its start_/end_ members in a first pass that its later two
 * passes read.
 */
#include "core/verify/RecordVerifiers.h"

#include <cstring>

#include "core/common/Format.h"
#include "core/names/MeasuredParams.h"

namespace {

std::string MeasurerName(int measurer) { return std::string(MeasuredParamGroupName(measurer)); }

// Little-endian: bytes 0x34, 0x12 give 0x1234, so the result spans 0 to 65535.
uint16_t Word16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// memcpy reads four unaligned buffer bytes as a float in the host's representation without an
// aliasing cast.
float Single(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

// Minutes since midnight to hours and minutes; 605 gives 10 and 5.
std::string TimeText(int minutes) { return Format("%.2d:%.2d", {minutes / 60, minutes % 60}); }

// The measurer and quantity number of one entry of an archiving, display or deviation list.
// Measurer 0 marks an empty entry and allows only number 0; `valid` says which others are accepted
// (with any number). The texts differ by list; both get (entry number, ...).
struct TMeasurerTexts {
  const char* BadMeasurer;  // (name, entry, measurer name)
  const char* BadNumber;    // (name, entry, number, measurer name, 0, maximum)
};

// Measurer 0 allows only number 0, so an empty entry with number 3 fails with a range of 0 to 0. A
// valid measurer gets 65535, the full Word16 range, so its number never fails. Any other measurer
// fails before the number is looked at.
template <class Valid>
bool CheckMeasurer(const std::string& name, int entry, int measurer, int number, Valid valid,
                   const TMeasurerTexts& texts, std::string& message) {
  int maximum;
  if (measurer == 0) {
    maximum = 0;
  } else if (valid(measurer)) {
    maximum = 65535;
  } else {
    message = Format(texts.BadMeasurer, {name, entry, MeasurerName(measurer)});
    return false;
  }
  if (number > maximum) {
    message = Format(texts.BadNumber, {name, entry, number, MeasurerName(measurer), 0, maximum});
    return false;
  }
  return true;
}

}  // namespace

// --- records ---

bool TElementVerifierArchivingSeconds::DoVerify(std::string& message) {
  static constexpr TMeasurerTexts kTexts{
      "Параметр \"%s\". Архивируемый параметр с индексом %d. Недопустимый измеритель \"%s\".",
      "Параметр \"%s\". Архивируемый параметр с индексом %d. Номер параметра = %d. Но для измерителя "
      "\"%s\": Допустимый диапазон: от %d до %d."};
  // Four-byte entries: byte 0 is the measurer and bytes 2-3 the number. Byte 1 is not read, and
  // the count is the storage size divided by 4.
  const uint8_t* b = Element().Bytes().data();
  const int entries = TElementStorageArchivingSeconds::Size / 4;
  for (int i = 0; i < entries; ++i, b += 4) {
    // Most of the list is empty: an all-zero entry needs no further look.
    if ((b[0] | b[2] | b[3]) == 0) continue;
    if (!CheckMeasurer(
            Name(), i + 1, b[0], Word16(b + 2), [](int m) { return m >= 1 && m <= 4; }, kTexts, message))
      return false;
  }
  return true;
}

bool TElementVerifierDisplayOneGroup::DoVerify(std::string& message) {
  static constexpr TMeasurerTexts kTexts{
      "Параметр \"%s\". Отображаемый параметр с индексом %d. Недопустимый измеритель \"%s\".",
      "Параметр \"%s\". Отображаемый параметр с индексом %d. Номер параметра = %d. Но для измерителя "
      "\"%s\": Допустимый диапазон: от %d до %d."};
  const uint8_t* b = Element().Bytes().data();
  // Forty four-byte entries with the same layout and no skip for empty ones.
  for (int i = 0; i < 40; ++i, b += 4) {
    if (!CheckMeasurer(
            Name(), i + 1, b[0], Word16(b + 2), [](int m) { return (m >= 1 && m <= 12) || m == 17; }, kTexts,
            message))
      return false;
  }
  return true;
}

bool TElementVerifierDeviations::DoVerify(std::string& message) {
  static constexpr TMeasurerTexts kTexts{
      "Параметр \"%s\". Параметр отклонений с индексом №%d. Недопустимый измеритель \"%s\".",
      "Параметр \"%s\". Параметр отклонений с индексом №%d. Номер параметра = %d. Но для измерителя "
      "\"%s\": Допустимый диапазон: от %d до %d."};
  const uint8_t* b = Element().Bytes().data();
  // Twenty 12-byte entries: measurer at 0, number at 2, upper limit at 4, lower at 8. The limits
  // are compared even for empty entries, and equal limits pass.
  for (int i = 0; i < 20; ++i, b += 12) {
    if (!CheckMeasurer(
            Name(), i + 1, b[0], Word16(b + 2), [](int m) { return m >= 1 && m <= 4; }, kTexts, message))
      return false;
    const float upper = Single(b + 4);
    const float lower = Single(b + 8);
    if (upper < lower) {
      message = Format(
          "Параметр \"%s\". Параметр отклонений с индексом №%d. Нижний лимит = %f. Верхний лимит = %f. "
          "Нижний лимит не должен превышать верхний лимит.",
          {Name(), i + 1, lower, upper});
      return false;
    }
  }
  return true;
}

bool TElementVerifierImpulseIOTypes::DoVerify(std::string& message) {
  const auto bytes = Element().Bytes();
  for (int i = 0; i < 8; ++i) {
    // The top bit is masked off, so 0x81 reads as 1 and passes, while 0x03 fails.
    const int purpose = bytes[i] & 0x7F;
    if (purpose > 2) {
      message = Format(
          "Параметр \"%s\". Импульсный вход/выход №%d. Идентификатор назначения. Значение = %d. "
          "Допустимый диапазон: от %d до %d.",
          {Name(), i + 1, purpose, 0, 2});
      return false;
    }
  }
  return true;
}

bool TElementVerifierImpulseIOTelemetry::DoVerify(std::string& message) {
  const auto bytes = Element().Bytes();
  for (int i = 0; i < 8; ++i) {
    // Only the first byte of each four-byte record is checked. Being unsigned, it needs no lower
    // bound.
    const int number = bytes[i * 4];
    if (number > 12) {
      message = Format(
          "Параметр \"%s\". Импульсный вход/выход №%d. Номер параметра. Значение = %d. Допустимый "
          "диапазон: от %d до %d.",
          {Name(), i + 1, number, 0, 12});
      return false;
    }
  }
  return true;
}

bool TElementVerifierImpulseIOTelealarm::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  // Eight blocks of 20 thirteen-byte entries, read back to back because b keeps advancing across
  // io. The message numbers io from 1 and e from 0.
  for (int io = 0; io < 8; ++io) {
    for (int e = 0; e < 20; ++e, b += 13) {
      const int measurer = b[0];
      const int number = Word16(b + 2);
      // Number 65535 skips the entry completely, including its measurer and limits.
      if (number == 65535) continue;
      int maximum;
      if (measurer == 0) {
        maximum = 0;
      } else if ((measurer >= 1 && measurer <= 4) || measurer == 24 || measurer == 25) {
        maximum = 65535;
      } else {
        message = Format(
            "Параметр \"%s\". Импульсный вход/выход №%d. Параметр с индексом %d. Недопустимый "
            "измеритель \"%s\".",
            {Name(), io + 1, e, MeasurerName(measurer)});
        return false;
      }
      if (number > maximum) {
        message = Format(
            "Параметр \"%s\". Импульсный вход/выход №%d. Параметр с индексом %d. Номер параметра = %d. "
            "Но для измерителя \"%s\": Допустимый диапазон: от %d до %d.",
            {Name(), io + 1, e, number, MeasurerName(measurer), 0, maximum});
        return false;
      }
      // Limits are at offsets 5 and 9; byte 4 is not read.
      const float upper = Single(b + 5);
      const float lower = Single(b + 9);
      if (upper < lower) {
        message = Format(
            "Параметр \"%s\". Импульсный вход/выход №%d. Параметр с индексом %d. Нижняя граница = %f. "
            "Верхняя граница = %f. Нижняя граница не должна превышать верхней границы.",
            {Name(), io + 1, e, lower, upper});
        return false;
      }
    }
  }
  return true;
}

bool TElementVerifierInterfaceOnePort::VerifyOnePort(std::string& message) const {
  const auto b = Element().Bytes();
  struct TField {
    int Offset, Minimum, Maximum;
    const char* Text;
  };
  // Byte 3 is not checked. Each row gives its offset, inclusive bounds and message.
  static constexpr TField kFields[] = {
      {0, 0, 2,
       "Параметр \"%s\". Идентификатор типа порта. Значение = %d. Допустимый диапазон: от %d до %d."},
      {1, 0, 2,
       "Параметр \"%s\". Идентификатор оборудования порта. Значение = %d. Допустимый диапазон: от %d до %d."},
      {2, 4, 11,
       "Параметр \"%s\". Идентификатор скорости обмена порта. Значение = %d. Допустимый диапазон: от %d "
       "до %d."},
      {4, 1, 7,
       "Параметр \"%s\". Идентификатор протокола порта. Значение = %d. Допустимый диапазон: от %d до %d."},
  };
  for (const TField& f : kFields) {
    const int v = b[f.Offset];
    if (v < f.Minimum || v > f.Maximum) {
      message = Format(f.Text, {Name(), v, f.Minimum, f.Maximum});
      return false;
    }
  }
  // Protocols 4 and 5 pass the range table above but are refused here.
  if (b[4] == 4 || b[4] == 5) {
    message =
        Format("Параметр \"%s\". В качестве протокола комм. порта не может быть задан \"МЭК-104\"", {Name()});
    return false;
  }
  // The kind and protocol are checked together only after each has passed its own range.
  if (b[0] == 1 && b[4] == 7) {
    message =
        Format("Параметр \"%s\". Комм. порт типа \"RS-485\" не может работать в режиме \"PPP\"", {Name()});
    return false;
  }
  return true;
}

bool TElementVerifierInterfaceOnePortAdd::DoVerify(std::string& message) {
  const auto b = Element().Bytes();
  struct TField {
    int Minimum, Maximum;
    const char* Text;
  };
  static constexpr TField kFields[] = {
      {7, 8,
       "Параметр \"%s\". Идентификатор количества бит данных. Значение = %d. Допустимый диапазон: от %d до "
       "%d."},
      {0, 2, "Параметр \"%s\". Идентификатор четности. Значение = %d. Допустимый диапазон: от %d до %d."},
      {1, 2,
       "Параметр \"%s\". Идентификатор количества стоповых бит. Значение = %d. Допустимый диапазон: от %d "
       "до %d."},
  };
  // The table index is also the byte offset. A data-bits byte of 6 fails against 7 to 8.
  for (int i = 0; i < 3; ++i) {
    const TField& f = kFields[i];
    if (b[i] < f.Minimum || b[i] > f.Maximum) {
      message = Format(f.Text, {Name(), static_cast<int>(b[i]), f.Minimum, f.Maximum});
      return false;
    }
  }
  return true;
}

// --- maximum-load zones ---

bool TElementVerifierMaxLoadZones::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  // (1) every start and end is a time of day.
  for (int z = 0; z < ZoneCount; ++z) {
    // Each zone has four bytes: start hour, start minute, end hour, end minute.
    const uint8_t* r = b + z * 4;
    if (r[0] > 23 || r[1] > 59) {
      message = Format(
          "Параметр \"%s\". Зона максимальных нагрузок №%d. Неверный формат данных о времени начала зоны. "
          "%s не является значением времени.",
          {Name(), z + 1, Format("%.2d:%.2d", {r[0], r[1]})});
      return false;
    }
    // start_ and end_ are members, so an early return leaves them partly overwritten from earlier
    // zones.
    start_[z] = r[0] * 60 + r[1];
    // 24:00 is accepted only as an end and becomes 1439. So a zone of 22:00-24:00 spans 1320 to
    // 1439 in the later passes.
    if (r[2] == 24 && r[3] == 0) {
      end_[z] = 23 * 60 + 59;
    } else if (r[2] > 23 || r[3] > 59) {
      message = Format(
          "Параметр \"%s\". Зона максимальных нагрузок №%d. Неверный формат данных о времени окончания "
          "зоны. %s не является значением времени.",
          {Name(), z + 1, Format("%.2d:%.2d", {r[2], r[3]})});
      return false;
    } else {
      end_[z] = r[2] * 60 + r[3];
    }
  }
  // (2) active zones come first, each starting before it ends.
  int active = ZoneCount;
  // A zone is inactive when both times are 00:00. The first inactive zone ends the active prefix,
  // and any active zone after it fails.
  for (int z = 0; z < ZoneCount; ++z) {
    if (!Active(z)) {
      for (int later = z + 1; later < ZoneCount; ++later) {
        if (Active(later)) {
          message = Format(
              "Параметр \"%s\". Активная зоны максимальных нагрузок №%d находится после неактивной зоны "
              "максимальных нагрузок №%d",
              {Name(), later + 1, z});
          return false;
        }
      }
      active = z;
      break;
    }
    // Start must be strictly before end, so zero-length zones and zones across midnight fail;
    // 23:00-01:00 gives 1380 >= 60.
    if (start_[z] >= end_[z]) {
      message = Format(
          "Параметр \"%s\". Зона максимальных нагрузок №%d. Время начала зоны: %s. Время окончания зоны: %s. "
          "Время начала зоны не должно превышать время окончания зоны.",
          {Name(), z + 1, TimeText(start_[z]), TimeText(end_[z])});
      return false;
    }
  }
  // (3) no two active zones overlap: containment and partial overlap both count, touching does not.
  for (int i = 0; i < active; ++i) {
    // The strict comparisons let zones touch: 08:00-10:00 and 10:00-12:00 give 600 < 600, which is
    // false. Each pair is tested from both sides, and the first hit is reported.
    auto conflict = [&](int j) {
      if (start_[j] < end_[i] && start_[i] < end_[j]) {
        message = Format(
            "Параметр \"%s\". Зона максимальных нагрузок №%d (%s - %s) пересекается с зоной максимальных "
            "нагрузок №%d (%s - %s)",
            {Name(), i + 1, TimeText(start_[i]), TimeText(end_[i]), j + 1, TimeText(start_[j]),
             TimeText(end_[j])});
        return true;
      }
      return false;
    };
    for (int j = 0; j < i; ++j)
      if (conflict(j)) return false;
    for (int j = i + 1; j < active; ++j)
      if (conflict(j)) return false;
  }
  return true;
}
