#include <QGroupBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"
#include "gui/schedule/ConfigScheduleFrames.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/SectionsMap.h"
#include "gui/worklog/ProtokolFrame.h"
#include "tests/gui/support/GuiTest.h"

namespace {

std::vector<int> Indexes(const TParametersList& list) {
  std::vector<int> v;
  for (const TIndexedParameter* p : list) v.push_back(p->Index);
  return v;
}

// A section the way the sections' own code writes one: it binds its controls in BindDisplayers
// and lists the same parameters in GetParameters.
class TExampleSection : public TConfigAncestorSeparateFrame {
 public:
  using TConfigAncestorSeparateFrame::TConfigAncestorSeparateFrame;
  QString GetSectionName() const override { return QStringLiteral("Пример"); }
  void BindDisplayers() override {
    TConfigAncestorSeparateFrame::BindDisplayers();
    hour.setParent(ControlsPanel());
    day.setParent(ControlsPanel());
    hour.setRange(0, 23);
    day.setRange(1, 31);
    BindSpinBox(CreateDisplayer<TGUIDisplayerByte>(pi::DayStartHour), &hour);
    BindSpinBox(CreateDisplayer<TGUIDisplayerByte>(pi::MonthStartDay), &day);
  }
  void GetParameters(TParametersList& list, TSectionOperation operation) override {
    TConfigAncestorSeparateFrame::GetParameters(list, operation);
    AddParameters(list, {pi::DayStartHour, pi::MonthStartDay});
  }
  QSpinBox hour, day;
};

class TExampleUnion : public TConfigAncestorSectionUnionFrame {
 public:
  using TConfigAncestorSectionUnionFrame::TConfigAncestorSectionUnionFrame;
  void RegisterMembers() override {
    for (TConfigAncestorSeparateFrame* m : make(&Parameters())) AddMemberPage(m, "tab"), AddMember(m);
  }
  std::function<std::vector<TConfigAncestorSeparateFrame*>(TParameters*)> make = [](TParameters*) {
    return std::vector<TConfigAncestorSeparateFrame*>{};
  };
};

class TSilentSeparate : public TConfigAncestorSeparateFrame {
 public:
  using TConfigAncestorSeparateFrame::TConfigAncestorSeparateFrame;
};

}  // namespace

class SectionFramesTest : public QObject {
  Q_OBJECT

  TParameters parameters_;
  using TActivation = std::pair<TSectionKind, QString>;
  std::vector<TActivation> activated_;

  TParametersList ListOf(TConfigAncestorFrame& frame, TSectionOperation operation) {
    TParametersList list;
    list.Add(parameters_.Param(0));  // sections clear the list first
    frame.GetParameters(list, operation);
    return list;
  }

 private slots:
  void initTestCase() {
    RegisterStandardDrivers(parameters_.Drivers());
    connect(&TSectionNotifications::Instance(), &TSectionNotifications::SectionActivated, this,
            [this](TSectionKind kind, TConfigAncestorFrame* section) {
              activated_.push_back({kind, section->GetSectionName()});
            });
  }
  void init() { activated_.clear(); }

  void aFrameBindsAndListsItsParameters() {
    std::unique_ptr<TExampleSection> section(TConfigAncestorFrame::Create<TExampleSection>(&parameters_));
    QCOMPARE(section->Kind(), TSectionKind::Separate);
    QCOMPARE(section->DisplayersFactory().Count(), 2);
    QCOMPARE(Indexes(ListOf(*section, TSectionOperation::Read)),
             (std::vector<int>{pi::DayStartHour, pi::MonthStartDay}));
    // The drivers move the listed parameters through the section's controls.
    auto& storage = static_cast<TDriverStorage&>(*parameters_.Drivers().WorkingStorage());
    storage.Typed().Byte(pi::DayStartHour).SetValue(6);
    storage.Typed().Byte(pi::MonthStartDay).SetValue(20);
    const TParametersList list = ListOf(*section, TSectionOperation::Write);
    parameters_.Drivers().GUI()->SetValuesIntoControls(&list);
    QCOMPARE(section->hour.value(), 6);
    QCOMPARE(section->day.value(), 20);
    section->day.setValue(25);
    parameters_.Drivers().GUI()->GetValuesFromControls(&list);
    QCOMPARE(storage.Typed().Byte(pi::MonthStartDay).Value(), uint8_t(25));
    // Its displayers die with it.
    section.reset();
    QVERIFY(parameters_.Drivers()
                .GUI()
                ->ReturnDriverElement(parameters_.Param(pi::DayStartHour))
                ->Displayers()
                .empty());
  }

  void kindsAndNamesOfEverySection() {
    for (const TSectionDesc& desc : Sections()) {
      std::unique_ptr<TConfigAncestorFrame> frame(CreateSectionFrame(desc.Id, &parameters_, 1));
      QCOMPARE(frame->ClassName(), QStr(desc.ClassName));
      QCOMPARE(frame->objectName(), QStr(desc.ClassName));
      QCOMPARE(frame->Kind(), desc.Kind);
      QCOMPARE(frame->GetSectionName(), QStr(desc.Name));
      // A write carries what the section's "Запись ..." boxes say: none is ticked at first.
      if (desc.Kind != TSectionKind::Union)
        QCOMPARE(Indexes(ListOf(*frame, TSectionOperation::Write)),
                 SectionParameterIndexes(desc.Id, TSectionOperation::Write, frame->WriteSwitches(), 1));
      for (QGroupBox* box : frame->findChildren<QGroupBox*>())
        if (box->isCheckable()) box->setChecked(true);
      for (TSectionOperation op : {TSectionOperation::Read, TSectionOperation::Write}) {
        const std::vector<int> expected = SectionParameterIndexes(desc.Id, op, kAllSwitches, 1);
        QCOMPARE(Indexes(ListOf(*frame, op)), expected);
      }
    }
    TConfigAncestorFrame base(&parameters_);
    base.Construct();
    QCOMPARE(base.GetSectionName(), QStringLiteral("Пока без имени"));
    QVERIFY(ListOf(base, TSectionOperation::Read).Count() == 0);
    QCOMPARE(TConfigScheduleAncestorFrame(&parameters_).GetSectionName(), QStringLiteral("Зоны"));
  }

  void unionsRegisterInTheirOrderAndShowTheirTabs() {
    std::unique_ptr<TConfigAncestorFrame> meter(CreateSectionFrame(TSectionId::Meter, &parameters_));
    auto* u = static_cast<TConfigAncestorSectionUnionFrame*>(meter.get());
    QStringList registered, tabs;
    for (TConfigAncestorSeparateFrame* m : u->Members()) registered << m->ClassName();
    for (int i = 0; i < u->MemberPageControl()->count(); ++i) tabs << u->MemberPageControl()->tabText(i);
    QCOMPARE(registered, (QStringList{"TConfigMeterConstantFrame", "TConfigPowerResetFrame",
                                      "TConfigScheduleSeasonsFrame", "TConfigScheduleWeeksFrame",
                                      "TConfigScheduleEspecialsFrame", "TConfigScheduleDaysFrame",
                                      "TConfigScheduleZonesFrame"}));
    QCOMPARE(tabs, (QStringList{"Общее", "Зоны: Сезоны", "Зоны: Недели", "Зоны: Особые дни", "Зоны: Сутки",
                                "Зоны: Наименования", "Сброс максимумов"}));
    QCOMPARE(u->MemberPageControl()->currentIndex(), 0);
    QVERIFY(!u->findChild<QWidget*>("pnlLeftSeparator")->isVisibleTo(u));
    // Reading the union: "Общее", then "Сброс максимумов", then the schedule, whatever the tabs.
    const std::vector<int> read = Indexes(ListOf(*u, TSectionOperation::Read));
    QCOMPARE(read.front(), pi::MeterConstant);
    QCOMPARE(read[3], pi::MaxPowerFirst);
    QCOMPARE(read.back(), pi::ScheduleEspecials);
  }

  void unionListsSkipDuplicatesAndEmptyMembers() {
    std::unique_ptr<TExampleUnion> u(new TExampleUnion(&parameters_));
    u->make = [](TParameters* p) {
      return std::vector<TConfigAncestorSeparateFrame*>{TConfigAncestorFrame::Create<TExampleSection>(p),
                                                        TConfigAncestorFrame::Create<TSilentSeparate>(p),
                                                        TConfigAncestorFrame::Create<TExampleSection>(p)};
    };
    u->Construct();
    QCOMPARE(u->Kind(), TSectionKind::Union);
    QCOMPARE(Indexes(ListOf(*u, TSectionOperation::Read)),
             (std::vector<int>{pi::DayStartHour, pi::MonthStartDay}));
    u->AddMember(nullptr);
    QCOMPARE(u->Members().size(), size_t(3));

    std::unique_ptr<TExampleUnion> silent(new TExampleUnion(&parameters_));
    silent->make = [](TParameters* p) {
      return std::vector<TConfigAncestorSeparateFrame*>{TConfigAncestorFrame::Create<TSilentSeparate>(p)};
    };
    silent->Construct();
    QCOMPARE(ListOf(*silent, TSectionOperation::Write).Count(), 0);
  }

  void activationAnnouncesTheUnionThenItsVisibleTab() {
    TSectionsMap map(&parameters_);
    map.resize(800, 600);
    map.show();
    QVERIFY(map.tabBar()->isHidden());
    map.ShowChapter(1);
    QCOMPARE(activated_, (std::vector<TActivation>{{TSectionKind::Union, "Системные"},
                                                   {TSectionKind::Separate, "Измерительные входы"}}));
    activated_.clear();
    // Another tab of the union: only the tab announces itself.
    auto* system = static_cast<TConfigAncestorSectionUnionFrame*>(map.Section(TSectionId::System));
    system->MemberPageControl()->setCurrentIndex(2);
    QCOMPARE(activated_, (std::vector<TActivation>{{TSectionKind::Separate, "Время"}}));
    activated_.clear();
    // A plain page.
    map.ChapterPages(1)->setCurrentIndex(3);
    QCOMPARE(activated_, (std::vector<TActivation>{{TSectionKind::Section, "Мониторинг"}}));
    activated_.clear();
    // The connection section, and an IEC channel's visible page.
    map.ShowChapter(0);
    map.ShowChapter(3);
    QCOMPARE(activated_, (std::vector<TActivation>{{TSectionKind::Ancestor, "Пока без имени"},
                                                   {TSectionKind::Section, "МЭК-101"}}));
    activated_.clear();
    map.ShowChapter(6);
    QVERIFY(activated_.empty());
    QVERIFY(map.WorkLog() != nullptr);
  }

  void theMapHoldsEveryChapterAndPage() {
    TSectionsMap map(&parameters_);
    QCOMPARE(map.count(), ChapterCount);
    for (int c = 0; c < ChapterCount; ++c) {
      const TChapterDesc& chapter = Chapters()[c];
      QCOMPARE(map.tabText(c), QStr(chapter.Caption));
      const auto sections = map.ChapterSections(c);
      QCOMPARE(sections.size(), chapter.Pages.size());
      for (size_t p = 0; p < sections.size(); ++p) {
        QCOMPARE(sections[p]->ClassName(), QStr(SectionDesc(chapter.Pages[p].Section).ClassName));
        if (map.ChapterPages(c))
          QCOMPARE(map.ChapterPages(c)->tabText(int(p)), QStr(chapter.Pages[p].Caption));
      }
      for (TSectionOperation op : {TSectionOperation::Read, TSectionOperation::Write}) {
        TParametersList list;
        map.GetChapterParameters(c, op, list);
        const TSwitchesOf switches = [&map, &chapter](TSectionId id) {
          return map.Section(id, SectionDesc(id).PerIECChannel ? chapter.IECChannel : 0)->WriteSwitches();
        };
        QCOMPARE(Indexes(list), ChapterParameterIndexes(c, op, switches));
      }
    }
    QCOMPARE(map.Section(TSectionId::IEC104Settings, 2)->IECChannel(), 2);
    QCOMPARE(map.Section(TSectionId::ScheduleDays)->ClassName(), QStringLiteral("TConfigScheduleDaysFrame"));
    QCOMPARE(map.IECFrame(1)->PageControl()->tabText(2), QStringLiteral(" 10T"));
  }

  // Every section, union members and both IEC channels' included, comes forward in its chapter;
  // the chapter itself is left as it was.
  void showSectionBringsEverySectionForwardInItsChapter() {
    TSectionsMap map(&parameters_);
    map.resize(800, 600);
    map.show();
    for (const TSectionDesc& desc : Sections()) {
      for (int channel : desc.PerIECChannel ? std::vector<int>{1, 2} : std::vector<int>{0}) {
        TConfigAncestorFrame* section = map.Section(desc.Id, channel);
        QVERIFY(section != nullptr);
        int chapter = 0;
        while (chapter < ChapterCount && !map.widget(chapter)->isAncestorOf(section)) ++chapter;
        QVERIFY(chapter < ChapterCount);
        map.ShowChapter(chapter == 0 ? 1 : 0);
        QCOMPARE(map.ShowSection(desc.Id, channel), section);
        QCOMPARE(map.CurrentChapter(), chapter == 0 ? 1 : 0);
        map.ShowChapter(chapter);
        QVERIFY2(section->isVisible(), desc.ClassName.data());
      }
    }
  }

  void aSectionCanAskForAnExchange() {
    std::unique_ptr<TExampleSection> section(TConfigAncestorFrame::Create<TExampleSection>(&parameters_));
    std::vector<int> requested;
    std::optional<TSectionOperation> operation;
    auto connection = connect(&TSectionNotifications::Instance(), &TSectionNotifications::ExchangeRequested,
                              this, [&](TSectionOperation op, const TParametersList& list) {
                                operation = op;
                                requested = Indexes(list);
                              });
    TParametersList list;
    list.Add(parameters_.Param(pi::IndicatorContrastUntilOff));
    section->RequestExchange(TSectionOperation::Write, list);
    disconnect(connection);
    QCOMPARE(operation, std::optional(TSectionOperation::Write));
    QCOMPARE(requested, std::vector<int>{pi::IndicatorContrastUntilOff});
  }
};

KONFIG_GUI_TEST(SectionFramesTest)
#include "SectionFramesTest.moc"
