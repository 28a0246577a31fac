// The measurement and archiving commands: the 551-byte settings block with its scaled and permuted
// words, the fixed millisecond interval, the flag mask, the archiving blocks and the two slices of
// the 1 s - 2 h flags.
#include <map>

#include "core/lum/LumCommandsMeasuring.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/lum/CommandsFixture.h"

namespace {

class MeasuringCommandsTest : public CommandsFixture {};

// Word k of a voltage-deviation block and the block parameter it carries: upper before lower for
// the two voltage kinds and the steady-state kinds, then the deviation pairs and the three levels.
constexpr int kDeviationWordTarget[27] = {2,  3,  0, 1, 14, 15, 12, 13, 6,  7,  4,  5,  18, 19,
                                          16, 17, 8, 9, 20, 21, 10, 11, 22, 23, 24, 25, 26};

// A settings block written from the layout, and the value every scaled parameter must read as.
struct TGoldenSettings {
  // The block starts zeroed and every byte is then written by GoldenSettings.
  TDevByteArray block = TDevByteArray(551, 0);
  std::map<int, float> values;

  // The raw value is stored as its 16-bit pattern, so -37 becomes 0xFFDB, while the expected
  // reading is raw divided by scale, -0.37.
  void Word(size_t offset, int parameter, int raw, double scale) {
    Put16(block, offset, static_cast<uint16_t>(raw));
    values[parameter] = static_cast<float>(raw / scale);
  }
  void Float(size_t offset, int parameter, float v) {
    PutFloat(block, offset, v);
    values[parameter] = v;
  }
};

TGoldenSettings GoldenSettings() {
  TGoldenSettings g;
  g.Float(0, 56, 57.735f);
  g.Float(58, 57, 100.0f);
  // The first 27 words (bytes 4-57) carry negative values to exercise the signed reading, the next
  // 27 (bytes 62-115) positive ones; both reach parameters through the permutation, 60-86 and
  // 87-113.
  for (int k = 0; k < 27; ++k) {
    g.Word(4 + 2 * k, 60 + kDeviationWordTarget[k], -(k + 1) * 37, 100);  // signed
    g.Word(62 + 2 * k, 87 + kDeviationWordTarget[k], (k + 1) * 41, 100);
  }
  // Bytes 116-123 hold parameters 325-328 in hundredths, so 138 reads as 1.38.
  g.Word(116, 325, 138, 100);
  g.Word(118, 326, 100, 100);
  g.Word(120, 327, 110, 100);
  g.Word(122, 328, 74, 100);
  g.block[124] = 3;  // #58
  g.block[125] = 1;  // #54
  g.Float(126, 55, 60.0f);
  g.block[130] = 2;  // #59
  g.block[131] = 1;  // #324
  // In thousandths: 50000 reads as 50.0 for parameter 114.
  g.Word(132, 114, 50000, 1000);
  g.Word(134, 117, 40, 100);
  g.Word(136, 118, 20, 100);
  g.Word(138, 116, -20, 100);
  g.Word(140, 115, -40, 100);
  g.Word(142, 119, 400, 100);
  g.Word(144, 120, 200, 100);
  g.Word(146, 121, 300, 100);
  g.Word(148, 122, 150, 100);
  g.Word(150, 124, 800, 100);
  // Entry n from 2 to 50 fills the even parameters 126-222 from bytes 152-249; the word at 250 and
  // the run from 252 fill 123 and the odd parameters 125-221.
  for (int n = 2; n <= 50; ++n) g.Word(152 + 2 * (n - 2), 122 + 2 * n, n * 10, 100);
  g.Word(250, 123, 1200, 100);
  // These raws, 60030 and up, exceed 32767, so they read back right only if the words are taken as
  // unsigned.
  for (int n = 2; n <= 50; ++n) g.Word(252 + 2 * (n - 2), 121 + 2 * n, n * 15 + 60000, 100);  // unsigned
  // The last two runs of 49 words fill the even parameters 224-320 and the odd ones 223-319.
  for (int m = 1; m <= 49; ++m) g.Word(350 + 2 * (m - 1), 222 + 2 * m, m * 3, 100);
  for (int m = 1; m <= 49; ++m) g.Word(448 + 2 * (m - 1), 221 + 2 * m, m * 5, 100);
  g.Float(546, 322, 1000.0f);
  g.block[550] = 2;  // #323
  return g;
}

TEST_F(MeasuringCommandsTest, SettingsBlockParsesIntoItsParametersAndGathersBack) {
  const TGoldenSettings golden = GoldenSettings();
  auto command = Make<TLumCommandMeasurParamsSettings>();
  // The command's buffer receives the whole 551-byte block as a meter reply would fill it.
  std::memcpy(command->Data(), golden.block.data(), golden.block.size());
  command->ParseParameters();
  for (const auto& [parameter, value] : golden.values) {
    SCOPED_TRACE(parameter);
    EXPECT_FLOAT_EQ(typed().Float(parameter).Value(), value);
  }
  EXPECT_EQ(typed().Byte(pi::WiringScheme).Value(), 3);
  EXPECT_EQ(typed().Byte(pi::VoltageInput).Value(), 1);
  EXPECT_EQ(typed().Byte(pi::NominalVoltageForDips).Value(), 2);
  EXPECT_EQ(typed().Byte(pi::TransformationUse).Value(), 1);
  EXPECT_EQ(typed().Byte(pi::CurrentInputSignals).Value(), 2);
  // 274 carried parameters minus the five byte fields leave 269: four floats and 265 scaled words.
  EXPECT_EQ(golden.values.size(), 274u - 5u);  // every float parameter of the block (the rest are bytes)

  // A fresh command gathers the same bytes from the storage.
  auto writer = Make<TLumCommandMeasurParamsSettings>();
  // The writer's buffer never held the block, so matching bytes can only come from the values the
  // parse stored.
  writer->GatherParameters();
  EXPECT_EQ(writer->DataBlock(), golden.block);
}

// Any block the meter sends comes back unchanged after a read and a write: every scaled word
// survives its trip through a float, signed or not.
TEST_F(MeasuringCommandsTest, EveryWordSurvivesAReadAndAWrite) {
  auto command = Make<TLumCommandMeasurParamsSettings>();
  for (uint8_t seed : {1, 2, 3}) {
    TDevByteArray block = Pattern(551, seed);
    // Keep the floats ordinary numbers (the others are copied as bytes anyway).
    for (size_t at : {0, 58, 126, 546}) PutFloat(block, at, 12.5f * seed);
    // ParseAndGather feeds the block in and returns what a gather sends back; the three seeds give
    // different mixes of signs and large unsigned words.
    EXPECT_EQ(ParseAndGather(*command, block), block);
  }
  TDevByteArray extremes(551, 0);
  // Offsets 4, 8, 12 and so on get 0xFFFF (-0.01 signed, 655.35 unsigned) and 6, 10, 14 and so on
  // get 0x8000, the most negative signed word; the run also crosses the byte and float fields,
  // which the next two lines overwrite.
  for (size_t at = 4; at < 546; at += 2) Put16(extremes, at, at % 4 ? 0x8000 : 0xFFFF);
  for (size_t at : {124, 125, 130, 131, 550}) extremes[at] = 0;
  for (size_t at : {0, 58, 126, 546}) PutFloat(extremes, at, 1.0f);
  EXPECT_EQ(ParseAndGather(*command, extremes), extremes);
}

// The block has no gaps and no overlaps, and carries exactly the parameters registered with it.
TEST_F(MeasuringCommandsTest, SettingsFieldsCoverTheBlockAndTheRegisteredParameters) {
  // owner records which parameter claims each byte: a byte claimed twice fails as an overlap, and
  // a byte never claimed fails below as a gap.
  std::vector<int> owner(551, -1);
  std::multiset<int> carried;
  auto claim = [&](int offset, int width, int parameter) {
    for (int b = offset; b < offset + width; ++b) {
      EXPECT_EQ(owner[b], -1) << "byte " << b;
      owner[b] = parameter;
    }
    // carried is a multiset, so a parameter carried by two fields still counts twice in its size.
    carried.insert(parameter);
  };
  for (const TLumField& f : TLumCommandMeasurParamsSettings::Info.Fields)
    claim(f.Offset, f.Width, f.Parameter);
  for (const TLumScaledField& f : TLumCommandMeasurParamsSettings::ScaledFields())
    claim(f.Offset, 2, f.Parameter);
  for (int b = 0; b < 551; ++b) EXPECT_NE(owner[b], -1) << "byte " << b;
  // The seven ranges below also total 274, so with the set comparison no parameter can be carried
  // twice.
  EXPECT_EQ(carried.size(), 274u);

  std::set<int> expected;
  // Ranges are inclusive; 321 lies between them and is left out.
  for (auto [first, last] :
       {std::pair{54, 59}, {60, 113}, {114, 118}, {119, 122}, {123, 320}, {322, 324}, {325, 328}})
    for (int i = first; i <= last; ++i) expected.insert(i);
  EXPECT_EQ(std::set<int>(carried.begin(), carried.end()), expected);
  // The storage registration must equal the field tables, so no parameter is in the block without
  // being registered or the other way round.
  EXPECT_EQ(RegisteredWith(*driver().Catalogue().Get<TLumCommandMeasurParamsSettings>()), expected);
}

TEST_F(MeasuringCommandsTest, ScaledWordsRoundHalvesToEvenAndKeepTheirSign) {
  struct TCase {
    int parameter;
    float value;
    size_t offset;
    uint16_t word;
  };
  // 50.0 in thousandths is 50000, 0xC350; -10.0 is -1000, 0xFC18; -0.4 is -40, 0xFFD8; 0.135 gives
  // 13.5 and goes to 14, also even, so the pair shows rounding to even rather than always down or
  // always up.
  const TCase cases[] = {
      {pi::NominalFrequency, 50.0f, 132, 0xC350},
      {126, 0.125f, 152, 12},  // 12.5 goes to the even 12
      {126, 0.135f, 152, 14},
      {125, 0.125f, 252, 12},  // the maximally permissible limit of the second harmonic
      {pi::PhaseVoltageDeviationsFirst, -10.0f, 8, 0xFC18},
      {pi::LineVoltageDeviationsFirst + 2, 10.0f, 62, 1000},
      {pi::FrequencyDeviationFirst, -0.4f, 140, 0xFFD8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.parameter);
    // Each case sets one value and a fresh command gathers the whole block from the shared
    // storage.
    typed().Float(c.parameter).SetValue(c.value);
    auto command = Make<TLumCommandMeasurParamsSettings>();
    command->GatherParameters();
    EXPECT_EQ(Get16(command->Data() + c.offset), c.word);
  }

  // The same bits read as a signed deviation and as an unsigned unbalance limit.
  auto command = Make<TLumCommandMeasurParamsSettings>();
  // 0xFC18 is 64536: the signed field at 8 reads it as -1000 hundredths, the unsigned field at 142
  // as 645.36.
  command->Data()[8] = 0x18;
  command->Data()[9] = 0xFC;
  command->Data()[142] = 0x18;
  command->Data()[143] = 0xFC;
  command->ParseParameters();
  EXPECT_FLOAT_EQ(typed().Float(pi::PhaseVoltageDeviationsFirst).Value(), -10.0f);
  EXPECT_FLOAT_EQ(typed().Float(pi::AsymmetryFirst).Value(), 645.36f);
}

TEST_F(MeasuringCommandsTest, ValueThatDoesNotFitItsWordIsRefusedNotWrapped) {
  struct TCase {
    int parameter;
    float value;
  };
  // -0.01 is below zero for an unsigned word; 655.36 gives 65536; 327.68 gives 32768 and -327.69
  // gives -32769, one past each signed limit; 65.536 in thousandths gives 65536.
  const TCase cases[] = {
      {pi::FlickerFirst, -0.01f},                  // unsigned
      {pi::HarmonicPairsFirst, 655.36f},           // above 65535 hundredths
      {pi::PhaseVoltageDeviationsFirst, 327.68f},  // above 32767 hundredths
      {pi::PhaseVoltageDeviationsFirst + 1, -327.69f},
      {pi::NominalFrequency, 65.536f},  // thousandths
  };
  auto command = Make<TLumCommandMeasurParamsSettings>();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.parameter);
    typed().Float(c.parameter).SetValue(c.value);
    EXPECT_THROW(command->GatherParameters(), Exception);
    // Setting the value back to zero keeps one case's bad value from making the next case throw.
    typed().Float(c.parameter).SetValue(0.0f);
  }
  typed().Float(pi::FlickerFirst).SetValue(-0.01f);
  // The message carries the value with a comma as decimal separator, and the parameter index, 325.
  EXPECT_EQ(Message([&] { command->GatherParameters(); }),
            "TLumCommandMeasurParamsSettings.GatherParameters. Значение -0,01 параметра с индексом 325 не "
            "помещается в поле блока данных.");
  // The largest values that fit go through.
  typed().Float(pi::FlickerFirst).SetValue(655.35f);
  // -327.68 is -32768 hundredths, which fits exactly as 0x8000.
  typed().Float(pi::PhaseVoltageDeviationsFirst).SetValue(-327.68f);
  command->GatherParameters();
  EXPECT_EQ(Get16(command->Data() + 116), 65535);
  EXPECT_EQ(Get16(command->Data() + 8), 0x8000);
}

TEST_F(MeasuringCommandsTest, MillisecondIntervalIsSentAsZeroAndReadAsTwenty) {
  auto command = Make<TLumCommandCalculatingIntervals>();
  const TDevByteArray reply = {7, 1, 10, 30};
  std::memcpy(command->Data(), reply.data(), 4);
  command->ParseParameters();
  // The reply carried 7 in the first byte, yet the stored millisecond interval is 20.
  EXPECT_EQ(typed().Byte(pi::CalcIntervalMilliseconds).Value(), 20);
  EXPECT_EQ(typed().Byte(pi::CalcIntervalSecondsMinutes).Value(), 1);
  EXPECT_EQ(typed().Byte(pi::CalcIntervalPowerProfileA).Value(), 10);
  EXPECT_EQ(typed().Byte(pi::CalcIntervalPowerProfileB).Value(), 30);
  command->GatherParameters();
  // Only the first byte changes on the way out; the other three pass through as read.
  EXPECT_EQ(command->DataBlock(), (TDevByteArray{0, 1, 10, 30}));
}

TEST_F(MeasuringCommandsTest, MarkedValuesTravelAsAMaskWithBits12To15Cleared) {
  auto command = Make<TLumCommandMeasuringCalcExtParams>();
  // Bytes 12-13 form the little-endian word 0xA905; only its twelve low bits become flags, 0x0905.
  const TDevByteArray reply = {3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xAB, 0x05, 0xA9};
  std::memcpy(command->Data(), reply.data(), reply.size());
  command->ParseParameters();
  EXPECT_EQ(typed().Byte(pi::SyncUnionInterval).Value(), 3);
  EXPECT_EQ(typed().Byte(pi::PkeCalcInterval).Value(), 10);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(typed().Byte(pi::StatisticsIntervalFirst + k).Value(), 11 + k);
  const uint16_t mask = 0x0905;  // bits 0, 2, 8, 11
  for (int j = 0; j < 12; ++j)
    EXPECT_EQ(typed().Boolean(pi::MarkedValuesFirst + j).Value(), ((mask >> j) & 1) != 0);
  command->GatherParameters();
  // The unused byte as the meter sent it; bits 12-15 cleared.
  TDevByteArray sent = reply;
  sent[13] = 0x09;
  EXPECT_EQ(command->DataBlock(), sent);

  typed().Boolean(pi::MarkedValuesFirst).SetValue(false);
  typed().Boolean(pi::MarkedValuesFirst + 11).SetValue(false);
  typed().Boolean(pi::MarkedValuesFirst + 1).SetValue(true);
  command->GatherParameters();
  // 0x0905 less bit 0 is 0x0904, less bit 11 is 0x0104, plus bit 1 is 0x0106.
  EXPECT_EQ(Get16(command->Data() + 12), 0x0106);
  // A command that never received a reply sends the known bits alone.
  auto fresh = Make<TLumCommandMeasuringCalcExtParams>();
  fresh->GatherParameters();
  // The fresh command reads the same flags from the shared storage, so its word matches the one
  // above.
  EXPECT_EQ(Get16(fresh->Data() + 12), 0x0106);
}

TEST_F(MeasuringCommandsTest, WholeRecordBlocksRoundTrip) {
  struct TCase {
    std::unique_ptr<TLumProtocolCommand> command;
    std::vector<std::pair<int, int>> fields;  // parameter, offset (the value is the block's bytes)
  };
  TCase cases[] = {
      {Make<TLumCommandArchiving>(),
       {{pi::ArchivingMinute, 400},
        {pi::Archiving10Minutes, 416},
        {pi::Archiving2Hours, 432},
        {pi::ArchivingDay, 448}}},
      {Make<TLumCommandDeviations>(), {{pi::Deviations, 0}}},
      {Make<TLumCommandCalibrationCoeffs>(), {{pi::CalibrationCoefficients, 0}}},
      {Make<TLumCommandMeterConstant>(), {{pi::MeterConstant, 0}}},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.command->ClassName());
    const TDevByteArray block = Pattern(c.command->DataSize(), 7);
    std::memcpy(c.command->Data(), block.data(), block.size());
    c.command->ParseParameters();
    for (auto [parameter, offset] : c.fields) {
      // Each parameter's stored bytes are compared with the block from its offset for the value's
      // own length.
      const auto value = exchange()->ElementAt(parameter)->Bytes();
      EXPECT_TRUE(std::equal(value.begin(), value.end(), block.begin() + offset)) << parameter;
    }
    // The first 400 bytes of the archiving block carry nothing: they go out zeroed.
    c.command->GatherParameters();
    TDevByteArray sent = block;
    // Code 3 is the archiving command, as the descriptor test below checks.
    if (c.command->Info().Code == 3) std::fill(sent.begin(), sent.begin() + 400, 0);
    EXPECT_EQ(c.command->DataBlock(), sent);
  }
  // 8000 is 0x1F40, sent as four bytes low first.
  typed().MeterConstant(pi::MeterConstant).SetValue(8000);
  auto constant = Make<TLumCommandMeterConstant>();
  constant->GatherParameters();
  EXPECT_EQ(constant->DataBlock(), (TDevByteArray{0x40, 0x1F, 0, 0}));
}

TEST_F(MeasuringCommandsTest, SecondsArchivingFlagsTravelInTwoParts) {
  auto one = Make<TLumCommandArchivingSecSliceOne>();
  auto two = Make<TLumCommandArchivingSecSliceTwo>();
  EXPECT_EQ(one->DataSize(), 4000);
  EXPECT_EQ(two->DataSize(), 4000);
  // The 6936-byte value is spread as 4000 bytes in part one and 2936 in part two.
  const TDevByteArray value = Pattern(6936, 3);
  // Bytes() gives a view of the stored value: writing through it changes what the gathers below
  // send.
  auto flags = exchange()->ElementAt(pi::ArchivingSeconds)->Bytes();
  std::copy(value.begin(), value.end(), flags.begin());

  one->GatherParameters();
  two->GatherParameters();
  EXPECT_TRUE(std::equal(value.begin(), value.begin() + 4000, one->Data()));
  EXPECT_TRUE(std::equal(value.begin() + 4000, value.end(), two->Data()));
  // Part two has 1064 bytes beyond the value, from 2936 up.
  EXPECT_TRUE(std::all_of(two->Data() + 2936, two->Data() + 4000, [](uint8_t b) { return b == 0; }));

  // Reading assembles the value part by part; a part leaves the other's entries alone.
  std::fill(flags.begin(), flags.end(), 0);
  const TDevByteArray partTwo = Pattern(4000, 9);
  std::memcpy(two->Data(), partTwo.data(), 4000);
  // Parsing part two writes stored bytes 4000-6935 from its first 2936 bytes and leaves bytes
  // 0-3999 as they were.
  two->ParseParameters();
  EXPECT_TRUE(std::all_of(flags.begin(), flags.begin() + 4000, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::equal(partTwo.begin(), partTwo.begin() + 2936, flags.begin() + 4000));
  one->ParseParameters();
  EXPECT_TRUE(std::equal(value.begin(), value.begin() + 4000, flags.begin()));
  // The unused tail of the second part goes out zeroed.
  two->GatherParameters();
  TDevByteArray sentTwo = partTwo;
  std::fill(sentTwo.begin() + 2936, sentTwo.end(), 0);
  EXPECT_EQ(two->DataBlock(), sentTwo);
}

// A part command whose part number was never set refuses both directions.
class TLumCommandArchivingSecSliceUnset : public TLumCommandArchivingSecSliceCustom {
  LUM_COMMAND(TLumCommandArchivingSecSliceUnset, TLumCommandArchivingSecSliceCustom)
};
// The Info gives module 10, code 61, interval 1 and 4000 bytes, and the class names no part.
const TLumCommandInfo TLumCommandArchivingSecSliceUnset::Info{
    10, 61, 1, 4000, 0, {4, 0}, TLumDirections::ReadWrite, nullptr, {}};

TEST_F(MeasuringCommandsTest, SliceWithoutPartNumberIsADesignError) {
  auto command = Make<TLumCommandArchivingSecSliceUnset>();
  const char* text =
      "Номер части данных для команды работы с флагами архивирования 1с-2ч не прпоинициализирован. Ошибка "
      "проектирования. Обратитесь к разработчикам";
  EXPECT_EQ(Message([&] { command->GatherParameters(); }), text);
  EXPECT_EQ(Message([&] { command->ParseParameters(); }), text);
}

TEST_F(MeasuringCommandsTest, SecondsFlagsAreWrittenPartOneThenPartTwoWithoutARead) {
  TParametersList list;
  list.Add(parameters[pi::ArchivingSeconds]);
  driver().PrepareWrite(&list);
  auto& items = driver().ExecuteList();
  // Writing the flags alone yields two write items, part one before part two.
  ASSERT_EQ(items.Count(), 2);
  EXPECT_STREQ(items.Items(0).Command->ClassName(), "TLumCommandArchivingSecSliceOne");
  EXPECT_STREQ(items.Items(1).Command->ClassName(), "TLumCommandArchivingSecSliceTwo");
  EXPECT_EQ(items.Items(0).Mode, cmWrite);
  EXPECT_EQ(items.Items(1).Mode, cmWrite);
}

TEST_F(MeasuringCommandsTest, CommandsCarryTheirRegisteredParameters) {
  auto& catalogue = driver().Catalogue();
  struct TCase {
    TLumProtocolCommand* command;
    std::set<int> parameters;
    uint8_t code;
    uint16_t size;
  };
  // Range is inclusive: 329-332 are the four interval bytes, and 27215-27237 are 23 parameters,
  // one sync interval, one calculation interval, nine statistics intervals and twelve marked
  // values.
  const TCase cases[] = {
      {catalogue.Get<TLumCommandCalculatingIntervals>(), Range(329, 332), 16, 4},
      {catalogue.Get<TLumCommandMeasuringCalcExtParams>(), Range(27215, 27237), 41, 14},
      {catalogue.Get<TLumCommandMeterConstant>(), {52}, 47, 4},
      {catalogue.Get<TLumCommandArchiving>(), Range(24, 27), 3, 464},
      {catalogue.Get<TLumCommandArchivingSecSliceOne>(), {23}, 61, 4000},
      {catalogue.Get<TLumCommandArchivingSecSliceTwo>(), {23}, 62, 4000},
      {catalogue.Get<TLumCommandDeviations>(), {53}, 14, 240},
      {catalogue.Get<TLumCommandCalibrationCoeffs>(), {28}, 4, 112},
      {catalogue.Get<TLumCommandMeasurParamsSettings>(),
       RegisteredWith(*catalogue.Get<TLumCommandMeasurParamsSettings>()), 15, 551},
  };
  for (const TCase& c : cases) {
    ASSERT_NE(c.command, nullptr);
    SCOPED_TRACE(c.command->ClassName());
    EXPECT_EQ(RegisteredWith(*c.command), c.parameters);
    TLumCommandDescriptor d;
    c.command->FillRequestDescriptor(d);
    // Every command here uses module 10 and interval 1; only the code and the size differ.
    EXPECT_EQ(d.Module, 10);
    EXPECT_EQ(d.Command, c.code);
    EXPECT_EQ(d.Interval, 1);
    EXPECT_EQ(c.command->DataSize(), c.size);
  }
  // The calibration block is only read; #321 belongs to the system data.
  EXPECT_EQ(driver().ElementAt(pi::CalibrationCoefficients)->AllowedStates(), kReadOnlyStates);
  EXPECT_FALSE(RegisteredWith(*catalogue.Get<TLumCommandMeasurParamsSettings>()).contains(pi::CurrentInput));
}

}  // namespace
