/*
 * Copies and streams the fields shared by every device model and the two extra fields of
 * TccnVornDev, and creates the model object for a device type. TccnVornDev's Assign and
 * DefineProperties call the base versions first, so its own fields are copied and listed after
 * FactoryNum and Comment.
 */
#include "core/connections/Devices.h"

void TccnCustomDevice::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnCustomDevice>(source);
  FactoryNum = s.FactoryNum;
  Comment = s.Comment;
}

void TccnCustomDevice::DefineProperties(TccnFiler& filer) {
  // These strings are the property names in the stored form; renaming one stops older streams from
  // loading, because an unknown property name is rejected on read.
  filer.Integer("FactoryNum", FactoryNum);
  filer.Text("Comment", Comment);
}

void TccnVornDev::Assign(const TccnPersistent& source) {
  TccnOrbisDevice::Assign(source);
  const auto& s = AssignSource<TccnVornDev>(source);
  VornTest = s.VornTest;
  TestStr = s.TestStr;
}

void TccnVornDev::DefineProperties(TccnFiler& filer) {
  TccnOrbisDevice::DefineProperties(filer);
  filer.Integer("VornTest", VornTest);
  filer.Text("TestStr", TestStr);
}

// Each enum value has its own class here. A value outside the enum falls out of the switch to the
// throw, so the function never returns null.
std::unique_ptr<TccnCustomDevice> NewDevice(TDeviceType type) {
  switch (type) {
    case dtSelin:
      return std::make_unique<TccnSelinDev>();
    case dtTarvik:
      return std::make_unique<TccnTarvikDev>();
    case dtTarvikM:
      return std::make_unique<TccnTarvikMDev>();
    case dtTarvikC:
      return std::make_unique<TccnTarvikCDev>();
    case dtTarvikA:
      return std::make_unique<TccnTarvikADev>();
    case dtTarvikAM:
      return std::make_unique<TccnTarvikAMDev>();
    case dtTarvikAC:
      return std::make_unique<TccnTarvikACDev>();
    case dtIrta1x:
      return std::make_unique<TccnIrta1xDev>();
    case dtIrta2x:
      return std::make_unique<TccnIrta2xDev>();
    case dtIrta17:
      return std::make_unique<TccnIrta17Dev>();
    case dtVorn:
      return std::make_unique<TccnVornDev>();
    case dtVornAS:
      return std::make_unique<TccnVornASDev>();
    case dtVornAS2020:
      return std::make_unique<TccnVornAS2020Dev>();
    case dtTarvik880:
      return std::make_unique<TccnTarvik880Dev>();
    case dtTarvik880L12020:
      return std::make_unique<TccnTarvik880L12020Dev>();
    case dtTarvik880L22020:
      return std::make_unique<TccnTarvik880L22020Dev>();
    case dtZhel:
      return std::make_unique<TccnZhelDev>();
    case dtF7:
      return std::make_unique<TccnF7Dev>();
    case dtCl:
      return std::make_unique<TccnClDev>();
    case dtTarvik880Virs:
      return std::make_unique<TccnTarvik880VirsDev>();
    case dtConverterOlm:
      return std::make_unique<TccnConverterOlmDev>();
  }
  throw ECaseOutOfBounds("NewDevice");
}
