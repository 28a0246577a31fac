#pragma once
// "Несинусоидальность": the total distortion limits and the grids of harmonic (n = 2 .. 50) and
// interharmonic (m = 1 .. 49) limits. It listens to the measuring inputs: asked for a standard's
// limits, it writes them into the total distortion boxes and the harmonics 2 .. 40.
#include <QPointer>
#include <map>

#include "core/domain/MeasuringInputs.h"
#include "core/domain/QualityLimits.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class TConfigMeasuringEntriesFrame;
class TIxEdit;
class TIxStringGrid;

class TConfigAnharmonicityFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  explicit TConfigAnharmonicityFrame(TParameters* parameters, QWidget* parent = nullptr);
  // Unregisters from the measuring inputs.
  ~TConfigAnharmonicityFrame() override;

  QString ClassName() const override { return QStringLiteral("TConfigAnharmonicityFrame"); }
  QString GetSectionName() const override;
  void AfterCreate() override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // The measuring inputs ask for a standard's limits. An unknown standard changes nothing; a ratio
  // no voltage class holds is reported and changes nothing either.
  void CalculateStandard(const TStandardCalculation& calculation);
  // Registers as the measuring inputs' standard-calculation observer (told their state at once).
  void ListenTo(TConfigMeasuringEntriesFrame& inputs);

  // The grid column of a harmonic or interharmonic number.
  static int Column(const THarmonicGridDesc& desc, int number) { return 1 + number - desc.FirstNumber; }

  TIxEdit* edKUNormal;
  TIxEdit* edKUMaximum;
  TIxStringGrid* grdHarmonics;
  TIxStringGrid* grdInterharmonics;

 private:
  TIxStringGrid* NewGrid(const THarmonicGridDesc& desc, const char* name);
  std::map<int, TIxEdit*> edits_;
  QPointer<TConfigMeasuringEntriesFrame> inputs_;
  int observerId_ = 0;
};
