#pragma once
// The seven drivers of a configuration and the manager that runs the operations involving several
// of them in a fixed order.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/common/Clock.h"
#include "core/common/Notifications.h"
#include "core/configfile/CustomDriverFile.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/names/CustomDriverNames.h"
#include "core/params/DriverGUI.h"
#include "core/params/DriverStorage.h"
#include "core/params/ValueComparison.h"
#include "core/verify/CustomDriverVerifier.h"

class TDrivers : public TObject {
  K_CLASS(TDrivers, TObject)
 public:
  explicit TDrivers(TParameters* parameters) : parameters_(parameters) {}
  ~TDrivers() override;

  // Driver "classes": what creates a driver from its constructor arguments.
  using TStorageClass = std::function<std::unique_ptr<TCustomDriverStorage>(TParameters*)>;
  using TCommandsClass =
      std::function<std::unique_ptr<TCustomDriverCommands>(TCustomDriverStorage*, TParameters*)>;
  using TFileClass = std::function<std::unique_ptr<TCustomDriverFile>(TCustomDriverStorage*, TParameters*)>;
  using TGUIClass = std::function<std::unique_ptr<TCustomDriverGUI>(TParameters*)>;
  using TNamesClass = std::function<std::unique_ptr<TCustomDriverNames>(TParameters*)>;
  using TVerifierClass = std::function<std::unique_ptr<TCustomDriverVerifier>(
      TCustomDriverStorage*, TParameters*, TCustomDriverNames*)>;

  // Registration, once at start, in this order. The storage class creates both storages; a second
  // storage registration fails. The others replace (and free) a driver registered before.
  void RegisterStorage(const TStorageClass& cls);
  void RegisterCommands(const TCommandsClass& cls);
  void RegisterFile(const TFileClass& cls);
  void RegisterGUI(const TGUIClass& cls);
  void RegisterNames(const TNamesClass& cls);
  void RegisterVerifier(const TVerifierClass& cls);

  // The class reference of a concrete driver D.
  template <class D>
  static auto ClassOf() {
    return [](auto*... args) { return NewDriver<D>(args...); };
  }

  TParameters& Parameters() const { return *parameters_; }
  TCustomDriverCommands* Commands() const { return commands_.get(); }
  TCustomDriverStorage* ExchangeStorage() const { return exchangeStorage_.get(); }
  TCustomDriverFile* File() const { return file_.get(); }
  TCustomDriverGUI* GUI() const { return gui_.get(); }
  TCustomDriverNames* Names() const { return names_.get(); }
  TCustomDriverStorage* WorkingStorage() const { return workingStorage_.get(); }
  TCustomDriverVerifier* Verifier() const { return verifier_.get(); }

 private:
  TParameters* parameters_;
  std::unique_ptr<TCustomDriverCommands> commands_;
  std::unique_ptr<TCustomDriverStorage> exchangeStorage_;
  std::unique_ptr<TCustomDriverFile> file_;
  std::unique_ptr<TCustomDriverGUI> gui_;
  std::unique_ptr<TCustomDriverNames> names_;
  std::unique_ptr<TCustomDriverStorage> workingStorage_;
  std::unique_ptr<TCustomDriverVerifier> verifier_;
};

constexpr int kMessageDisplayParameters = 1113;
constexpr int kMessageVerificationText = 1122;

class TDriversManager : public TObject {
  K_CLASS(TDriversManager, TObject)
 public:
  explicit TDriversManager(TDrivers* drivers) : drivers_(drivers) {}

  void SetNotificationWindow(INotifications* window) { window_ = window; }
  INotifications* NotificationWindow() const { return window_; }

  // The receiver of the notification to show parameters (kMessageDisplayParameters), in the main
  // thread: the values of the listed parameters go into their controls.
  void DisplayParameters(int message, std::unique_ptr<TParametersList> list);
  void DisplayParameters(std::unique_ptr<TParametersList> list) {
    DisplayParameters(kMessageDisplayParameters, std::move(list));
  }

  // Controls -> working storage, then the checks before a write; a failure is posted (WriteStopped).
  bool TakeAndVerifyBeforeWriting(const TParametersList* list);
  // Checks after a read or load; failures posted (FailedGroupAfterRead each, then the ReadSummary),
  // the parameters that passed posted for display; those that did not go into `refused`, in list
  // order. Always true.
  bool VerifyAfterReadingAndDisplay(const TParametersList* list, std::vector<int>* refused = nullptr);

  bool PrepareReading(const TParametersList* list);
  // With `readBack` every written block is read back at the end of the run; with `readBefore` every
  // written block, and the meter's clock, is read first (what the meter held, for a report). The
  // parameters in `sentAsRead` go with the bytes given there, whatever their controls make of
  // them, and unchecked: what the last read brought but its checks refused, left untouched. A
  // failed check leaves its message in `refusal` too.
  bool PrepareWriting(const TParametersList* list, bool readBack = false, bool readBefore = false,
                      const TParameterValues& sentAsRead = {}, std::string* refusal = nullptr);

  // What the meter held before the last write that read first: the written parameters as the reads
  // before their writes brought them, and the meter's clock with the moment it was read.
  struct TBeforeWrite {
    bool Asked = false;  // the write read first
    TParameterValues Values;
    std::vector<uint8_t> Clock;
    std::optional<IClock::WallTime> ClockReadAt;
  };
  const TBeforeWrite& BeforeWrite() const { return beforeWrite_; }
  // In the exchange thread, after a read of such a write's run completed at `at`: keeps what it
  // brought of the written parameters (the first read of each) and of the clock.
  void NoteReadBeforeWrite(const TCommandToExecute& item, IClock::WallTime at);
  // The parameters that the completed reads of the run brought (in the read state), each once, in
  // list order.
  static void CompletedReads(const TExecuteCommandsList& executed, TParametersList& read);

  // Before a write command: the parameters it writes, working storage -> exchange storage.
  void CopyWrittenValuesToExchangeStorage(const TParametersList* written);
  // The same for an item of the execute list: the parameters its command carries whose element is
  // in the write state.
  void CopyWrittenValuesToExchangeStorage(const TCommandToExecute& item);
  // After a read run: the parameters that completed reads brought, exchange storage -> working
  // storage, then verified and displayed; those the checks refused go into `refused`. Nothing
  // happens for an empty list.
  void ProcessReadResults(const TParametersList* read, std::vector<int>* refused = nullptr);
  // The after-exchange step: over the items that completed, in list order, the parameters of each
  // command whose element is in the read state (each once) go through ProcessReadResults. A failed
  // item brings nothing; after a write run no element is in the read state.
  void ProcessReadResults(const TExecuteCommandsList& executed, std::vector<int>* refused = nullptr);

  bool WriteDataToFile(const std::string& fileName, const TParametersList* list,
                       const std::string& description);
  // `unused`, when given, receives what the file held and the program does not use.
  bool ReadDataFromFile(const std::string& fileName, TParametersList* list, std::string& description,
                        TUnusedFileBytes* unused = nullptr);
  bool ReadFileDescription(const std::string& fileName, std::string& description);

  TDrivers& Drivers() const { return *drivers_; }

 private:
  void Post(TVerificationTextKind kind, const std::string& text);
  bool VerifyBeforeWriting(const TParametersList* list, std::string* refusal = nullptr);
  TDrivers* drivers_;
  INotifications* window_ = nullptr;
  TBeforeWrite beforeWrite_;
};

extern const char* const kVerificationFailedAfterReading;
