#pragma once
// The labels and block texts of an IEC channel block, in record order. Both channels share them,
// so they are built once for the program.
#include <array>
#include <vector>

#include "core/names/NameText.h"

struct TIECNameLists {
  std::vector<TNameText> TenT;            // 55 records
  std::vector<TNameText> SecondsToHours;  // 1741 records
  // Energy and energy-correction blocks: three runs (totals 21, day 20, billing period 20).
  std::array<TNameText, 3> EnergyBlocks, EnergyCorrectionBlocks;
  std::array<std::vector<TNameText>, 3> Energy, EnergyCorrection;
  // Power blocks of profiles A and B, 27 records each.
  std::array<TNameText, 2> PowerBlocks;
  std::array<std::vector<TNameText>, 2> Power;
  std::vector<TNameText> Statistics;  // 2793 records
  std::vector<TNameText> Events;      // 49 records
  std::vector<TNameText> Flicker;     // 12 records
};

const TIECNameLists& IECNameLists();
