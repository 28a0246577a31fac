#pragma once
// The records the sections edit field by field, as lists of entries: one line per display-group
// quantity, archived quantity, deviation, output, condition, port, zone, day pattern, week, season,
// special day or phase of the calibration. On one line the entries follow each other, separated
// by "; ".
//
// Reading entries back: a record whose entries are all as shown keeps every byte it had (bytes no
// entry shows included), and an entry left as shown keeps its own bytes, as the sections write
// back what the user did not change.
#include "core/domain/Interfaces.h"
#include "core/domain/QualityArchiveFlags.h"
#include "core/presentation/ValueFormat.h"

// The members every record format defines: its entries, and the record from changed entries.
#define KONFIG_RECORD_FORMAT_MEMBERS                                                              \
 public:                                                                                          \
  std::vector<std::string> Entries(std::span<const uint8_t> bytes, const TFormatContext& context) \
      const override;                                                                             \
                                                                                                  \
 protected:                                                                                       \
  bool ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,               \
                    const TFormatContext& context, TParseProblem& problem) const override;

class TRecordFormat : public TValueFormat {
 public:
  explicit TRecordFormat(bool readOnly = false) : readOnly_(readOnly) {}
  TValueShape Shape() const override;
  std::string Text(std::span<const uint8_t> bytes, const TFormatContext& context) const override;
  bool Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
             TParseProblem& problem) const override;
  bool ParseEntries(std::span<const std::string> entries, std::span<uint8_t> bytes,
                    const TFormatContext& context, TParseProblem& problem) const final;

 protected:
  // Entries that differ from the record's: the record anew from them.
  virtual bool ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                            const TFormatContext& context, TParseProblem& problem) const = 0;

 private:
  bool readOnly_;
};

// A display group: its name in quotes, then its quantities.
class TDisplayGroupFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// The quantities the monitoring archive keeps.
class TMonitoringListFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// The deviations recorder: a quantity with its limits per entry.
class TDeviationsFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// The flags of a power-quality archive: per grid its ticked cells; the bits without a cell that
// are set, on a line of their own.
class TArchiveFlagsFormat : public TRecordFormat {
 public:
  explicit TArchiveFlagsFormat(TQualityArchive archive) : archive_(archive) {}
  KONFIG_RECORD_FORMAT_MEMBERS

 private:
  TQualityArchive archive_;
};

// The purpose of each impulse output.
class TOutputModesFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// The energy each output pulses for.
class TOutputsEnergyFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// The conditions of the outputs in condition mode, one line per condition as its grid row.
class TOutputsConditionsFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// A serial port: equipment, speed and protocol; or its framing.
class TPortFormat : public TRecordFormat {
 public:
  explicit TPortFormat(bool framing) : framing_(framing) {}
  KONFIG_RECORD_FORMAT_MEMBERS

 private:
  bool framing_;
};

// The zones of maximum load as time ranges.
class TMaxLoadZonesFormat : public TRecordFormat {
  KONFIG_RECORD_FORMAT_MEMBERS
};

// The tariff schedule's four records: day patterns, weeks, seasons, special days.
class TScheduleFormat : public TRecordFormat {
 public:
  enum TBlock : uint8_t { Days, Weeks, Seasons, Especials };
  explicit TScheduleFormat(TBlock block) : block_(block) {}
  std::vector<std::string> Entries(std::span<const uint8_t> bytes,
                                   const TFormatContext& context) const override;

 protected:
  bool ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                    const TFormatContext& context, TParseProblem& problem) const override;

 private:
  TBlock block_;
};

// The calibration coefficients, a phase per entry.
class TCalibrationFormat : public TRecordFormat {
 public:
  TCalibrationFormat() : TRecordFormat(true) {}
  KONFIG_RECORD_FORMAT_MEMBERS
};

// A problem in entry `position` (from 0) of a record: "элемент N: ...".
bool EntryProblem(TParseProblem& problem, size_t position, std::string_view reason);

// The code of a caption of `list`, or of its unknown form ("Неизвестное значение (N)").
bool CodeOfCaption(const TCodeList& list, std::string_view caption, int& code,
                   std::string_view unknownPrefix = "Неизвестное значение (");
// The captions of `list`, separated by ", ".
std::string CaptionsOf(const TCodeList& list);
