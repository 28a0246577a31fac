#pragma once
// The measurement and archiving commands: measuring inputs and power-quality limits (most of them
// as scaled 16-bit words), averaging intervals, extra calculation settings, the meter constant,
// the archiving flags (the 1 s - 2 h flags in two slices), the deviation recorder and the
// calibration block.
#include <span>

#include "core/domain/WireFields.h"
#include "core/lum/LumProtocolCommand.h"
#include "core/params/ValueComparison.h"

// A floating-point parameter sent as a scaled 16-bit word.
struct TLumScaledField {
  uint16_t Offset;
  int Parameter;
  TScaledWord Form;
};

// Code 15: nominal voltages and frequency, the voltage-deviation, frequency, unbalance, flicker,
// harmonic and interharmonic limits, the inputs and the transformation ratios.
class TLumCommandMeasurParamsSettings : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandMeasurParamsSettings, TLumProtocolCommand)
 public:
  // A value whose scaled word would not fit is refused, never wrapped: the verifiers keep such
  // values out of a write, so meeting one here is a defect.
  void GatherParameters() override;
  void ParseParameters() override;

  // The scaled words of the block, in gathering order.
  static std::span<const TLumScaledField> ScaledFields();
};

// The values as the meter keeps them once written: a value sent as a scaled word reads back as the
// word's value, so one between two steps (a limit the program computes as 1.5 × another) is taken
// at the step the meter holds. Values that do not fit their word are left as they are.
void AtMeterResolution(TParameterValues& values);

// Code 16: the averaging intervals. The millisecond interval is fixed: sent as 0, read as 20.
class TLumCommandCalculatingIntervals : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandCalculatingIntervals, TLumProtocolCommand)
 public:
  static constexpr uint8_t kMillisecondInterval = 20;
  void GatherParameters() override;
  void ParseParameters() override;
};

// Code 41: synchronisation and statistics intervals, and the twelve use-of-marked-values flags as
// a bit mask.
class TLumCommandMeasuringCalcExtParams : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandMeasuringCalcExtParams, TLumProtocolCommand)
 public:
  static constexpr int kMaskOffset = 12;
  static constexpr int kMarkedValuesCount = 12;
  // Bits 12-15 of the mask carry nothing the program knows: they go back as the meter sent them.
  void GatherParameters() override;
  void ParseParameters() override;
};

// Code 47: the meter constant.
class TLumCommandMeterConstant : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandMeterConstant, TLumProtocolCommand)
};

// Code 3: the archiving flags of the minute, 10-minute, 2-hour and day intervals. The first 400
// bytes carry nothing the program knows and go back as the meter sent them.
class TLumCommandArchiving : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandArchiving, TLumProtocolCommand)
 public:
  void GatherParameters() override;
};

// The 1 s - 2 h archiving flags (6936 bytes) travel in two 4000-byte parts; each part command
// carries `WordCount` four-byte entries from entry (part - 1) * 1000 on.
class TLumCommandArchivingSecSliceCustom : public TLumProtocolCommand {
  LUM_COMMAND_BASE(TLumCommandArchivingSecSliceCustom, TLumProtocolCommand)
 public:
  static constexpr int kWordsPerPart = 1000;
  void GatherParameters() override;
  void ParseParameters() override;
  int PartNumber() const { return partNumber_; }
  int WordCount() const { return wordCount_; }

 protected:
  int partNumber_ = 0;
  int wordCount_ = kWordsPerPart;

 private:
  void CheckPartNumber() const;
};

// Code 61: entries 0 .. 999.
class TLumCommandArchivingSecSliceOne : public TLumCommandArchivingSecSliceCustom {
  K_CLASS(TLumCommandArchivingSecSliceOne, TLumCommandArchivingSecSliceCustom)
 public:
  static const TLumCommandInfo Info;
  TLumCommandArchivingSecSliceOne(TCustomDriverStorage* storage, TParameters* parameters);
};

// Code 62: entries 1000 .. 1733; the rest of its block is not used.
class TLumCommandArchivingSecSliceTwo : public TLumCommandArchivingSecSliceCustom {
  K_CLASS(TLumCommandArchivingSecSliceTwo, TLumCommandArchivingSecSliceCustom)
 public:
  static const TLumCommandInfo Info;
  TLumCommandArchivingSecSliceTwo(TCustomDriverStorage* storage, TParameters* parameters);
};

// Code 14: the deviation recorder's configuration, whole.
class TLumCommandDeviations : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandDeviations, TLumProtocolCommand)
};

// Code 4: the calibration block, whole (kept and shown, not interpreted).
class TLumCommandCalibrationCoeffs : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandCalibrationCoeffs, TLumProtocolCommand)
};

// The parameters these commands carry.
std::span<const TLumRegistration> MeasuringCommandsRegistrations();
