#pragma once
// Named indexes of the parameter table. Only the indexes are fixed; code names a parameter here
// rather than by a bare number.

namespace pi {
// StartStop
constexpr int StartDateTimeWanted = 0;
constexpr int StopDateTimeWanted = 1;
// DateTime
constexpr int CurrentDateTime = 2;
constexpr int DeviceStartDateTime = 3;
constexpr int SeasonTimeKind = 4;
constexpr int SummerTimeTransition = 5;
constexpr int WinterTimeTransition = 6;
constexpr int SummerTimeAuto = 7;
constexpr int WinterTimeAuto = 8;
constexpr int DayStartHour = 9;
constexpr int WeekStartDay = 10;
constexpr int MonthStartDay = 11;
constexpr int TimeZone = 12;
constexpr int SummerTimeTransitionAuto = 13;
constexpr int WinterTimeTransitionAuto = 14;
// DeviceInfo
constexpr int SoftwareVersion = 15;
constexpr int DspSoftwareVersion = 16;
constexpr int SoftwareBuildTime = 17;
constexpr int SoftwareBuildDate = 18;
constexpr int DspSoftwareBuildDate = 19;
constexpr int DeviceModification = 20;
constexpr int DeviceDesign = 21;
constexpr int DeviceModificationFull = 22;
// Archiving
constexpr int ArchivingSeconds = 23;
constexpr int ArchivingMinute = 24;
constexpr int Archiving10Minutes = 25;
constexpr int Archiving2Hours = 26;
constexpr int ArchivingDay = 27;
// Calibration
constexpr int CalibrationCoefficients = 28;
constexpr int CalibrationForbidden = 29;
// Passwords
constexpr int Password1 = 30;
constexpr int Password2 = 31;
// DisplayGroups: 8 groups
constexpr int DisplayGroupFirst = 32;
constexpr int DisplayGroupCount = 8;
// Indicator
constexpr int IndicatorShowTime = 40;
constexpr int IndicatorContrast = 41;
constexpr int IndicatorBacklight = 42;
constexpr int IndicatorContrastUntilOff = 43;
// Interfaces: ports RS-485(1), RS-485(2), RS-232, IrDA
constexpr int PortFirst = 44;
constexpr int PortCount = 4;
// WorkRegime
constexpr int WorkRegime = 48;
// ImpulseIO
constexpr int ImpulseIOTypes = 49;
constexpr int ImpulseIOTelemetry = 50;
constexpr int ImpulseIOTelealarm = 51;
// MeterConstant
constexpr int MeterConstant = 52;
// Deviations
constexpr int Deviations = 53;
// VoltageInput
constexpr int VoltageInput = 54;
constexpr int VoltageTransformerRatio = 55;
constexpr int NominalPhaseVoltage = 56;
constexpr int NominalLineVoltage = 57;
constexpr int WiringScheme = 58;
constexpr int NominalVoltageForDips = 59;
// VoltageDeviations: two blocks of 27
constexpr int PhaseVoltageDeviationsFirst = 60;
constexpr int LineVoltageDeviationsFirst = 87;
constexpr int VoltageDeviationsBlockSize = 27;
// Frequency
constexpr int NominalFrequency = 114;
constexpr int FrequencyDeviationFirst = 115;
// Asymmetry
constexpr int AsymmetryFirst = 119;
// Anharmonicity: pair K_U, 49 harmonic pairs, 49 interharmonic pairs
constexpr int AnharmonicityFirst = 123;
constexpr int HarmonicPairsFirst = 125;
constexpr int InterharmonicPairsFirst = 223;
// CurrentInput
constexpr int CurrentInput = 321;
constexpr int CurrentTransformerRatio = 322;
constexpr int CurrentInputSignals = 323;
// TransformationUse
constexpr int TransformationUse = 324;
// Flicker
constexpr int FlickerFirst = 325;
// CalcIntervals
constexpr int CalcIntervalMilliseconds = 329;
constexpr int CalcIntervalSecondsMinutes = 330;
constexpr int CalcIntervalPowerProfileA = 331;
constexpr int CalcIntervalPowerProfileB = 332;
// Schedule
constexpr int ScheduleDays = 333;
constexpr int ScheduleWeeks = 334;
constexpr int ScheduleSeasons = 335;
constexpr int ScheduleEspecials = 336;
// MaxLoadZones
constexpr int MaxLoadZones = 337;
// TimeCorrection
constexpr int AutoTimeCorrection = 338;
constexpr int SoftwareTimeCorrection = 339;
// IEC channel blocks
constexpr int IECChannel1First = 340;
constexpr int IECChannel2First = 13706;
// IEC-101 settings (6 each)
constexpr int IEC101Channel1First = 27072;
constexpr int IEC101Channel2First = 27078;
// IEC-104 settings (7 each)
constexpr int IEC104Channel1First = 27084;
constexpr int IEC104Channel2First = 27091;
// MaxPower: 32 records of (Float, DateTime, Boolean); profile A then profile B
constexpr int MaxPowerFirst = 27098;
constexpr int MaxPowerProfileBFirst = 27146;
constexpr int MaxPowerRecords = 32;
// WebPages
constexpr int WebPageFirst = 27194;
constexpr int WebPageCount = 6;
// Interfaces: Ethernet and PPP
constexpr int EthernetIPAddress = 27200;
constexpr int EthernetSubnetMask = 27201;
constexpr int EthernetGateway = 27202;
constexpr int PortAddFirst = 27203;
constexpr int PppLogin = 27207;
constexpr int PppPassword = 27208;
constexpr int PppModemInit = 27209;
constexpr int PppModemInitAdd = 27210;
constexpr int PppPhoneNumber = 27211;
constexpr int PppConnectTime = 27212;
// Modbus
constexpr int ModbusMode = 27213;
constexpr int ModbusAddress = 27214;
// MeasuringCalcExtParams
constexpr int SyncUnionInterval = 27215;
constexpr int PkeCalcInterval = 27216;
constexpr int StatisticsIntervalFirst = 27217;  // nine
constexpr int MarkedValuesFirst = 27226;        // twelve
// OrbizAddress
constexpr int OrbizAddress = 27238;
// NTP
constexpr int NtpEnabled = 27239;
constexpr int NtpServerAddress = 27240;
constexpr int NtpPort = 27241;
constexpr int NtpAllowedOfflineTime = 27242;
// Temperature
constexpr int Temperature = 27243;
}  // namespace pi
