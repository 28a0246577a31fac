#pragma once
// The concrete section frames of the main window. Each knows its name and the parameters a read or
// a write of it carries from the section catalogue; the controls of each section are added by the
// section's own code. The unions create their members and place them on their tabs.
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"

// Creates (and constructs) the frame of a section; `iecChannel` for the IEC sections.
TConfigAncestorFrame* CreateSectionFrame(TSectionId id, TParameters* parameters, int iecChannel = 0,
                                         QWidget* parent = nullptr);

#define KONFIG_CATALOGUED_UNION(CLASS, ID)                                \
  class CLASS : public TConfigAncestorSectionUnionFrame {                 \
   public:                                                                \
    explicit CLASS(TParameters* parameters, QWidget* parent = nullptr)    \
        : TConfigAncestorSectionUnionFrame(parameters, parent) {          \
      setObjectName(QStringLiteral(#CLASS));                              \
    }                                                                     \
    QString ClassName() const override { return QStringLiteral(#CLASS); } \
    QString GetSectionName() const override;                              \
    void RegisterMembers() override;                                      \
  };

// The connection section lives with the connection list view; the sections with controls of their
// own have their own files.
class TConfigConnectionSettingsFrame;
class TConfigDateTimeFrame;
class TConfigWorkRegimeFrame;
class TConfigDeviceInfoFrame;
class TConfigMaxLoadZonesFrame;
class TConfigMeterConstantFrame;
class TConfigPowerResetFrame;
class TConfigScheduleSeasonsFrame;
class TConfigScheduleWeeksFrame;
class TConfigScheduleEspecialsFrame;
class TConfigScheduleDaysFrame;
class TConfigScheduleZonesFrame;
class TConfigInterfacesFrame;
class TConfigModbusFrame;
class TConfigWebFrame;
class TConfigIndicatorFrame;
class TConfigMeasuringCalcExtParamsFrame;
class TConfigMonitoringFrame;
class TConfigTelemeasuringFrame;
class TConfigQualityArchiveFrame;
class TConfigDeviationsDetectorFrame;
// The IEC channel pages' sections live with the IEC pages.
class TConfigIEC101SettingsFrame;
class TConfigIEC104SettingsFrame;

KONFIG_CATALOGUED_UNION(TConfigSystemFrame, System)

KONFIG_CATALOGUED_UNION(TConfigQualityFrame, Quality)
class TConfigMeasuringEntriesFrame;
class TConfigVoltageDeviationsFrame;
class TConfigFrequencyFrame;
class TConfigAsymmetryFrame;
class TConfigAnharmonicityFrame;
class TConfigFlickerFrame;

KONFIG_CATALOGUED_UNION(TConfigMeterFrame, Meter)

KONFIG_CATALOGUED_UNION(TConfigImpulseIOFrame, ImpulseIO)
class TConfigImpulseIOTypesFrame;
class TConfigImpulseIOTelemetryFrame;
class TConfigImpulseIOTelealarmFrame;
