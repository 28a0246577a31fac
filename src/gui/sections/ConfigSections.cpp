#include "sections/ConfigSections.h"

#include <map>

#include "common/Exceptions.h"
#include "connections/ConfigConnectionSettingsFrame.h"
#include "sections/monitoring/ConfigDeviationsDetectorFrame.h"
#include "sections/monitoring/ConfigMonitoringFrame.h"
#include "sections/monitoring/ConfigTelemeasuringFrame.h"
#include "sections/quality/ConfigQualityArchiveFrame.h"
#include "sections/quality/ConfigAnharmonicityFrame.h"
#include "sections/quality/ConfigVoltageDeviationsFrame.h"
#include "sections/quality/LimitFields.h"
#include "iec/ConfigIECFrames.h"
#include "sections/system/ConfigDateTimeFrame.h"
#include "sections/system/ConfigDeviceInfoFrame.h"
#include "sections/system/ConfigMeasuringEntriesFrame.h"
#include "sections/system/ConfigWorkRegimeFrame.h"
#include "sections/meter/ConfigMeterConstantFrame.h"
#include "sections/meter/ConfigPowerResetFrame.h"
#include "sections/quality/ConfigMaxLoadZonesFrame.h"
#include "schedule/ConfigScheduleFrames.h"
#include "sections/quality/ConfigMeasuringCalcExtParamsFrame.h"
#include "sections/system/ConfigIndicatorFrame.h"
#include "sections/protocols/ConfigModbusFrame.h"
#include "sections/protocols/ConfigWebFrame.h"
#include "sections/system/ConfigInterfacesFrame.h"
#include "sections/impulseio/ConfigImpulseIOTelealarmFrame.h"
#include "sections/impulseio/ConfigImpulseIOTelemetryFrame.h"
#include "sections/impulseio/ConfigImpulseIOTypesFrame.h"

#include "ix/TextCanvas.h"

void AddCatalogueParameters(const TConfigAncestorFrame& frame, TParametersList& list, TSectionId id,
                            int operation) {
  const std::vector<int> indexes = SectionParameterIndexes(
      id, operation == soWrite ? TSectionOperation::Write : TSectionOperation::Read, frame.WriteSwitches(),
      frame.IECChannel() == 2 ? 2 : 1);
  frame.AddParameters(list, indexes);
}

namespace {

// The members of a union: created in tab order on the tabs, registered in the catalogue's order.
void RegisterCatalogueMembers(TConfigAncestorSectionUnionFrame& frame, TSectionId id) {
  std::map<TSectionId, TConfigAncestorSeparateFrame*> created;
  for (const TSectionMember& member : MembersInTabOrder(id)) {
    auto* section = static_cast<TConfigAncestorSeparateFrame*>(
        CreateSectionFrame(member.Section, &frame.Parameters(), frame.IECChannel()));
    created[member.Section] = section;
    frame.AddMemberPage(section, QStr(member.TabCaption));
  }
  for (const TSectionMember& member : SectionDesc(id).Members) frame.AddMember(created.at(member.Section));
}

}  // namespace

#define KONFIG_X(CLASS, ID)                                                                   \
  QString CLASS::GetSectionName() const { return QStr(SectionDesc(TSectionId::ID).Name); }    \
  void CLASS::RegisterMembers() { RegisterCatalogueMembers(*this, TSectionId::ID); }
KONFIG_X(TConfigSystemFrame, System)
KONFIG_X(TConfigQualityFrame, Quality)
KONFIG_X(TConfigImpulseIOFrame, ImpulseIO)
#undef KONFIG_X

QString TConfigMeterFrame::GetSectionName() const { return QStr(SectionDesc(TSectionId::Meter).Name); }
void TConfigMeterFrame::RegisterMembers() {
  // A new group starts from an empty schedule, before its pages attach to the model.
  ResetScheduleModel();
  RegisterCatalogueMembers(*this, TSectionId::Meter);
}

namespace {

template <class F>
TConfigAncestorFrame* Make(TParameters* parameters, int channel, QWidget* parent) {
  auto* frame = new F(parameters, parent);
  // The channel is known before the frame binds its displayers.
  frame->SetIECChannel(channel);
  frame->Construct();
  return frame;
}

}  // namespace

TConfigAncestorFrame* CreateSectionFrame(TSectionId id, TParameters* parameters, int iecChannel, QWidget* parent) {
  using S = TSectionId;
  switch (id) {
#define KONFIG_CASE(ID, CLASS) \
  case S::ID:                  \
    return Make<CLASS>(parameters, iecChannel, parent);
    KONFIG_CASE(ConnectionSettings, TConfigConnectionSettingsFrame)
    KONFIG_CASE(System, TConfigSystemFrame)
    KONFIG_CASE(MeasuringEntries, TConfigMeasuringEntriesFrame)
    KONFIG_CASE(Indicator, TConfigIndicatorFrame)
    KONFIG_CASE(DateTime, TConfigDateTimeFrame)
    KONFIG_CASE(WorkRegime, TConfigWorkRegimeFrame)
    KONFIG_CASE(Interfaces, TConfigInterfacesFrame)
    KONFIG_CASE(DeviceInfo, TConfigDeviceInfoFrame)
    KONFIG_CASE(Quality, TConfigQualityFrame)
    KONFIG_CASE(VoltageDeviations, TConfigVoltageDeviationsFrame)
    KONFIG_CASE(Frequency, TConfigFrequencyFrame)
    KONFIG_CASE(Asymmetry, TConfigAsymmetryFrame)
    KONFIG_CASE(Anharmonicity, TConfigAnharmonicityFrame)
    KONFIG_CASE(MaxLoadZones, TConfigMaxLoadZonesFrame)
    KONFIG_CASE(QualityArchive, TConfigQualityArchiveFrame)
    KONFIG_CASE(Flicker, TConfigFlickerFrame)
    KONFIG_CASE(MeasuringCalcExtParams, TConfigMeasuringCalcExtParamsFrame)
    KONFIG_CASE(Meter, TConfigMeterFrame)
    KONFIG_CASE(MeterConstant, TConfigMeterConstantFrame)
    KONFIG_CASE(PowerReset, TConfigPowerResetFrame)
    KONFIG_CASE(ScheduleSeasons, TConfigScheduleSeasonsFrame)
    KONFIG_CASE(ScheduleWeeks, TConfigScheduleWeeksFrame)
    KONFIG_CASE(ScheduleEspecials, TConfigScheduleEspecialsFrame)
    KONFIG_CASE(ScheduleDays, TConfigScheduleDaysFrame)
    KONFIG_CASE(ScheduleZones, TConfigScheduleZonesFrame)
    KONFIG_CASE(Monitoring, TConfigMonitoringFrame)
    KONFIG_CASE(Telemeasuring, TConfigTelemeasuringFrame)
    KONFIG_CASE(ImpulseIO, TConfigImpulseIOFrame)
    KONFIG_CASE(ImpulseIOTypes, TConfigImpulseIOTypesFrame)
    KONFIG_CASE(ImpulseIOTelemetry, TConfigImpulseIOTelemetryFrame)
    KONFIG_CASE(ImpulseIOTelealarm, TConfigImpulseIOTelealarmFrame)
    KONFIG_CASE(DeviationsDetector, TConfigDeviationsDetectorFrame)
    KONFIG_CASE(IEC101Settings, TConfigIEC101SettingsFrame)
    KONFIG_CASE(IEC104Settings, TConfigIEC104SettingsFrame)
    KONFIG_CASE(IECParamsMSec, TConfigIECParamsMSecFrame)
    KONFIG_CASE(IECParamsSec, TConfigIECParamsSecFrame)
    KONFIG_CASE(IECParamsDay, TConfigIECParamsDayFrame)
    KONFIG_CASE(IECParamsSurge, TConfigIECParamsSurgeFrame)
    KONFIG_CASE(IECParamsEnergy, TConfigIECParamsEnergyFrame)
    KONFIG_CASE(IECParamsPower, TConfigIECParamsPowerFrame)
    KONFIG_CASE(IECParamsFlickers, TConfigIECParamsFlickersFrame)
    KONFIG_CASE(Modbus, TConfigModbusFrame)
    KONFIG_CASE(Web, TConfigWebFrame)
#undef KONFIG_CASE
  }
  throw ECaseOutOfBounds("CreateSectionFrame");
}
