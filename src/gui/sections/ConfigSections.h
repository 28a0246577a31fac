#pragma once
// The concrete section frames of the main window. Each knows its name and the parameters a read or
// a write of it carries from the section catalogue; the controls of each section are added by the
// section's own code. The unions create their members and place them on their tabs.
#include "sections/ConfigAncestorFrame.h"

// Adds the catalogue's parameters of `id` for the operation, with the section's switches and IEC
// channel.
void AddCatalogueParameters(const TConfigAncestorFrame& frame, TParametersList& list, TSectionId id,
                            int operation);

// Creates (and constructs) the frame of a section; `iecChannel` for the IEC sections.
TConfigAncestorFrame* CreateSectionFrame(TSectionId id, TParameters* parameters, int iecChannel = 0,
                                         QWidget* parent = nullptr);

#define KONFIG_CATALOGUED_SECTION(CLASS, BASE, ID)                                                  \
  class CLASS : public BASE {                                                                       \
   public:                                                                                          \
    explicit CLASS(TParameters* parameters, QWidget* parent = nullptr) : BASE(parameters, parent) { \
      setObjectName(QStringLiteral(#CLASS));                                                        \
    }                                                                                               \
    QString ClassName() const override { return QStringLiteral(#CLASS); }                           \
    QString GetSectionName() const override;                                                        \
    void GetParameters(TParametersList& list, int operation) override;                              \
  };

#define KONFIG_CATALOGUED_UNION(CLASS, ID)                                            \
  class CLASS : public TConfigAncestorSectionUnionFrame {                             \
   public:                                                                            \
    explicit CLASS(TParameters* parameters, QWidget* parent = nullptr)                \
        : TConfigAncestorSectionUnionFrame(parameters, parent) {                      \
      setObjectName(QStringLiteral(#CLASS));                                          \
    }                                                                                 \
    QString ClassName() const override { return QStringLiteral(#CLASS); }            \
    QString GetSectionName() const override;                                          \
    void RegisterMembers() override;                                                  \
  };

// Bases of the schedule sections.
class TConfigScheduleAncestorFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  using TConfigAncestorSeparateFrame::TConfigAncestorSeparateFrame;
  QString ClassName() const override { return QStringLiteral("TConfigScheduleAncestorFrame"); }
  QString GetSectionName() const override { return QStringLiteral("Зоны"); }
};

class TConfigScheduleAncestorWithDetailsEventFrame : public TConfigScheduleAncestorFrame {
  Q_OBJECT
 public:
  using TConfigScheduleAncestorFrame::TConfigScheduleAncestorFrame;
  QString ClassName() const override { return QStringLiteral("TConfigScheduleAncestorWithDetailsEventFrame"); }
};

// The connection section lives with the connection list view; the sections with controls of their
// own have their own files.
class TConfigConnectionSettingsFrame;
class TConfigDateTimeFrame;
class TConfigWorkRegimeFrame;
class TConfigDeviceInfoFrame;
// The IEC channel pages' sections live with the IEC pages.
class TConfigIEC101SettingsFrame;
class TConfigIEC104SettingsFrame;

KONFIG_CATALOGUED_UNION(TConfigSystemFrame, System)
KONFIG_CATALOGUED_SECTION(TConfigMeasuringEntriesFrame, TConfigAncestorSeparateFrame, MeasuringEntries)
KONFIG_CATALOGUED_SECTION(TConfigIndicatorFrame, TConfigAncestorSeparateFrame, Indicator)
KONFIG_CATALOGUED_SECTION(TConfigInterfacesFrame, TConfigAncestorSeparateFrame, Interfaces)

KONFIG_CATALOGUED_UNION(TConfigQualityFrame, Quality)
KONFIG_CATALOGUED_SECTION(TConfigVoltageDeviationsFrame, TConfigAncestorSeparateFrame, VoltageDeviations)
KONFIG_CATALOGUED_SECTION(TConfigFrequencyFrame, TConfigAncestorSeparateFrame, Frequency)
KONFIG_CATALOGUED_SECTION(TConfigAsymmetryFrame, TConfigAncestorSeparateFrame, Asymmetry)
KONFIG_CATALOGUED_SECTION(TConfigAnharmonicityFrame, TConfigAncestorSeparateFrame, Anharmonicity)
KONFIG_CATALOGUED_SECTION(TConfigMaxLoadZonesFrame, TConfigAncestorSeparateFrame, MaxLoadZones)
KONFIG_CATALOGUED_SECTION(TConfigQualityArchiveFrame, TConfigAncestorSeparateFrame, QualityArchive)
KONFIG_CATALOGUED_SECTION(TConfigFlickerFrame, TConfigAncestorSeparateFrame, Flicker)
KONFIG_CATALOGUED_SECTION(TConfigMeasuringCalcExtParamsFrame, TConfigAncestorSeparateFrame, MeasuringCalcExtParams)

KONFIG_CATALOGUED_UNION(TConfigMeterFrame, Meter)
KONFIG_CATALOGUED_SECTION(TConfigMeterConstantFrame, TConfigAncestorSeparateFrame, MeterConstant)
KONFIG_CATALOGUED_SECTION(TConfigPowerResetFrame, TConfigAncestorSeparateFrame, PowerReset)
KONFIG_CATALOGUED_SECTION(TConfigScheduleSeasonsFrame, TConfigScheduleAncestorWithDetailsEventFrame, ScheduleSeasons)
KONFIG_CATALOGUED_SECTION(TConfigScheduleWeeksFrame, TConfigScheduleAncestorWithDetailsEventFrame, ScheduleWeeks)
KONFIG_CATALOGUED_SECTION(TConfigScheduleEspecialsFrame, TConfigScheduleAncestorFrame, ScheduleEspecials)
KONFIG_CATALOGUED_SECTION(TConfigScheduleDaysFrame, TConfigScheduleAncestorWithDetailsEventFrame, ScheduleDays)
KONFIG_CATALOGUED_SECTION(TConfigScheduleZonesFrame, TConfigScheduleAncestorFrame, ScheduleZones)

KONFIG_CATALOGUED_SECTION(TConfigMonitoringFrame, TConfigAncestorSectionFrame, Monitoring)
KONFIG_CATALOGUED_SECTION(TConfigTelemeasuringFrame, TConfigAncestorSectionFrame, Telemeasuring)

KONFIG_CATALOGUED_UNION(TConfigImpulseIOFrame, ImpulseIO)
KONFIG_CATALOGUED_SECTION(TConfigImpulseIOTypesFrame, TConfigAncestorSeparateFrame, ImpulseIOTypes)
KONFIG_CATALOGUED_SECTION(TConfigImpulseIOTelemetryFrame, TConfigAncestorSeparateFrame, ImpulseIOTelemetry)
KONFIG_CATALOGUED_SECTION(TConfigImpulseIOTelealarmFrame, TConfigAncestorSeparateFrame, ImpulseIOTelealarm)

KONFIG_CATALOGUED_SECTION(TConfigDeviationsDetectorFrame, TConfigAncestorSectionFrame, DeviationsDetector)


KONFIG_CATALOGUED_SECTION(TConfigModbusFrame, TConfigAncestorSectionFrame, Modbus)
KONFIG_CATALOGUED_SECTION(TConfigWebFrame, TConfigAncestorSectionFrame, Web)
