/*
 * Creates section frames by catalogue id and gives the catalogued unions their names and members.
 * CreateSectionFrame maps each id to its frame class through Make, which sets the IEC channel and
 * then constructs the frame. A union's RegisterMembers calls back into CreateSectionFrame for each
 * member. It adds each member as a tab page in tab order, then registers the members in the
 * catalogue's own order, so tab layout and member order can differ.
 */
#include "gui/sections/ConfigSections.h"

#include <map>

#include "core/common/Exceptions.h"
#include "gui/connections/ConfigConnectionSettingsFrame.h"
#include "gui/iec/ConfigIEC101SettingsFrame.h"
#include "gui/iec/ConfigIEC104SettingsFrame.h"
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"
#include "gui/ix/TextCanvas.h"
#include "gui/schedule/ConfigScheduleFrames.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/impulseio/ConfigImpulseIOTelealarmFrame.h"
#include "gui/sections/impulseio/ConfigImpulseIOTelemetryFrame.h"
#include "gui/sections/impulseio/ConfigImpulseIOTypesFrame.h"
#include "gui/sections/meter/ConfigMeterConstantFrame.h"
#include "gui/sections/meter/ConfigPowerResetFrame.h"
#include "gui/sections/monitoring/ConfigDeviationsDetectorFrame.h"
#include "gui/sections/monitoring/ConfigMonitoringFrame.h"
#include "gui/sections/monitoring/ConfigTelemeasuringFrame.h"
#include "gui/sections/protocols/ConfigModbusFrame.h"
#include "gui/sections/protocols/ConfigWebFrame.h"
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"
#include "gui/sections/quality/ConfigLimitFieldsFrame.h"
#include "gui/sections/quality/ConfigMaxLoadZonesFrame.h"
#include "gui/sections/quality/ConfigMeasuringCalcExtParamsFrame.h"
#include "gui/sections/quality/ConfigQualityArchiveFrame.h"
#include "gui/sections/quality/ConfigVoltageDeviationsFrame.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/ConfigDeviceInfoFrame.h"
#include "gui/sections/system/ConfigIndicatorFrame.h"
#include "gui/sections/system/ConfigInterfacesFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/sections/system/ConfigWorkRegimeFrame.h"

namespace {

// The members of a union: created in tab order on the tabs, registered in the catalogue's order.
void RegisterCatalogueMembers(TConfigAncestorSectionUnionFrame& frame, TSectionId id) {
  // Frames are remembered by section id so the second pass can find them; if the tab order lists a
  // section twice, the frame made later is the one registered.
  std::map<TSectionId, TConfigAncestorSeparateFrame*> created;
  for (const TSectionMember& member : MembersInTabOrder(id)) {
    // Member frames get the union's parameters and IEC channel and no parent here; the cast
    // assumes each member id names a separate-section frame.
    auto* section = static_cast<TConfigAncestorSeparateFrame*>(
        CreateSectionFrame(member.Section, &frame.Parameters(), frame.IECChannel()));
    created[member.Section] = section;
    frame.AddMemberPage(section, QStr(member.TabCaption));
  }
  // at() throws std::out_of_range when a catalogue member is missing from the tab-order list,
  // rather than registering a null frame.
  for (const TSectionMember& member : SectionDesc(id).Members) frame.AddMember(created.at(member.Section));
}

}  // namespace

// Each use defines one union's name and member registration, both read from the catalogue entry of
// ID.
#define KONFIG_X(CLASS, ID)                                                                \
  QString CLASS::GetSectionName() const { return QStr(SectionDesc(TSectionId::ID).Name); } \
  void CLASS::RegisterMembers() { RegisterCatalogueMembers(*this, TSectionId::ID); }
// System, Quality and ImpulseIO need nothing beyond the catalogue; Meter is written out below
// because it resets its schedule first.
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
  // Construct runs only after SetIECChannel; swapping the two lines would bind the displayers with
  // whatever channel the frame held before.
  frame->Construct();
  return frame;
}

}  // namespace

// Each listed id returns from inside the switch; an id with no case falls out of it and raises
// ECaseOutOfBounds instead of returning null. For example, CreateSectionFrame(TSectionId::Web, p)
// gives a constructed TConfigWebFrame with channel 0 and no parent.
TConfigAncestorFrame* CreateSectionFrame(TSectionId id, TParameters* parameters, int iecChannel,
                                         QWidget* parent) {
  using S = TSectionId;
  switch (id) {
// Each case builds the named class through Make with the caller's parameters, channel and parent;
// a new section id needs a line here as well as its class.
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
