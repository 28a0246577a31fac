// Fuzzes the reader of configurations as text: any text must give a clean refusal with its
// problems (each with a place, at most 50 and a note), or an image whose file reads back, writes as
// text and reads again into the very same file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "core/configfile/FileWorker.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/textform/ConfigurationText.h"

namespace {

struct TModel {
  TModel() {
    RegisterStandardDrivers(parameters.Drivers());
    text = std::make_unique<TConfigurationText>(*parameters.Drivers().File(), parameters.Drivers().Names());
  }
  TParameters parameters;
  std::unique_ptr<TConfigurationText> text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TModel model;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TConfigurationImage image;
  std::vector<TTextProblem> problems;
  if (!model.text->Read(input, image, problems)) {
    if (problems.empty() || problems.size() > kMaxTextProblems + 1) std::abort();
    for (size_t k = 0; k < problems.size(); ++k)
      if (problems[k].Line == 0 && k != kMaxTextProblems) std::abort();
    return 0;
  }
  const std::vector<uint8_t> file = ConfigurationFileBytes(image);
  TConfigurationImage read;
  if (!ReadConfigurationImage(file, read)) std::abort();
  TConfigurationImage again;
  if (!model.text->Read(model.text->Write(read), again, problems)) std::abort();
  if (ConfigurationFileBytes(again) != file) std::abort();
  return 0;
}
