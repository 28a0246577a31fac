#pragma once
// The descriptions of an IEC channel block's records: for every record (attached to its first
// parameter, the activity flag) its label, its information-object address and how its value is
// coded on the IEC link (a scaled 16-bit word of one of three ranges, or a float). The channel
// pages build their parameter lists from the descriptions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/iec/IECParams.h"
#include "core/params/Parameters.h"

class TCustomDriverNames;

// SWORD scale kinds: the range a scaled word covers.
enum TIECScaleKind : uint8_t {
  iecskHundredths = 0,    // −327.68 .. 327.67
  iecskThousandths = 1,   // −32.768 .. 32.767
  iecskUThousandths = 2,  // 0 .. 65.535
};

// The smallest and largest value a limit or value of this coding may take.
double IECValueMinimum(uint8_t sword, uint8_t scaleKind);
double IECValueMaximum(uint8_t sword, uint8_t scaleKind);

// type × 4096 + phase × 512 + code.
int32_t IECMeasurementAddress(int type, int phase, int code);
// 65536 + statistic kind × 8192 + phase × 1024 + variant × 256 + code.
int32_t IECStatisticsAddress(int kind, int phase, int variant, int code);

class TIECParamDescElement : public TIndexedParameter {
  K_CLASS(TIECParamDescElement, TIndexedParameter)
 public:
  TIECParamDescElement(int index, std::string label, int32_t address, uint8_t sword, uint8_t scaleKind)
      : TIndexedParameter(index),
        Label(std::move(label)),
        IECAddress(address),
        Sword(sword),
        ScaleKind(scaleKind) {}
  const std::string Label;
  const int32_t IECAddress;
  const uint8_t Sword;      // 1: scaled 16-bit word, 0: float
  const uint8_t ScaleKind;  // with Sword
};

class TIECParamsDesc : public TObject {
  K_CLASS(TIECParamsDesc, TObject)
 public:
  // The descriptions of the channel block that begins at `baseIndex` (#340 or #13706); the labels
  // come from the parameters' IEC names (empty without names: the codings alone).
  TIECParamsDesc(const TCustomDriverNames* names, int baseIndex);
  ~TIECParamsDesc() override;

  int BaseIndex() const { return base_; }
  // The description of the record whose first parameter is `parameterIndex`; null for any other
  // index.
  const TIECParamDescElement* Element(int parameterIndex) const;
  // The description of the record of the sub-block (first record's index, record count) that
  // begins at `parameterIndex`; null when the index lies outside the sub-block or inside a record.
  const TIECParamDescElement* RecordOf(int subBlockFirst, int count, int parameterIndex) const;

  // One parameter per record of the sub-block, in record order, with the defaults.
  std::unique_ptr<TIECParamLimitList> BuildLimitList(int subBlockFirst, int count) const;
  std::unique_ptr<TIECParamIncrementList> BuildIncrementList(int subBlockFirst, int count) const;
  std::unique_ptr<TIECParamSimpleList> BuildSimpleList(int subBlockFirst, int count) const;

 private:
  // Creates (or replaces) the description of the record at `index`.
  void CreateDescription(int index, int32_t address, uint8_t sword, uint8_t scaleKind);
  void FillTenT();
  void FillSecondsToHours();
  void FillStatistics();
  void FillPower();
  void FillEnergy(int offset, int correction);
  void FillEvents();
  void FillFlicker();
  int RecordSizeAt(int subBlockFirst) const;

  const TCustomDriverNames* names_;
  int base_;
  std::vector<std::unique_ptr<TIECParamDescElement>> slots_;
};
