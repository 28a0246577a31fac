#pragma once
// The commands aspect: which protocol commands carry each parameter, and the list of commands that
// one exchange runs. This layer knows no protocol; the Lum commands and the concrete driver build
// on it (LumProtocolCommand.h, DriverCommandsLum.h).
//
// Commands read and write the exchange storage only. Values reach it from the working storage
// before a write, and go back after a read, through the drivers manager.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/lum/CommandMode.h"
#include "core/params/DriverStorage.h"

class TDriverElementCommands;
class TProtocolCommand;

// States of a command element.
enum TCommandElementState : uint8_t { cesNone = 0, cesRead = 1, cesWrite = 2 };

// A set of element states (over 0..7).
class TCommandStates {
 public:
  constexpr TCommandStates() = default;
  constexpr TCommandStates(std::initializer_list<int> states) {
    for (int s : states) bits_ |= static_cast<uint8_t>(1u << (s & 7));
  }
  constexpr bool Contains(int state) const { return state >= 0 && state < 8 && (bits_ >> state & 1u); }
  constexpr bool operator==(const TCommandStates&) const = default;

 private:
  uint8_t bits_ = 0;
};

inline constexpr TCommandStates kAllCommandStates{cesNone, cesRead, cesWrite};
inline constexpr TCommandStates kReadOnlyStates{cesNone, cesRead};
inline constexpr TCommandStates kWriteOnlyStates{cesNone, cesWrite};

// The command elements registered with one command: a parameter list that takes command elements.
class TElementCommandsList : public TParametersList {
  K_CLASS(TElementCommandsList, TParametersList)
 public:
  const TClassRef& ItemClass() const override;
  bool IsAcceptable(const TObject* item) const override;
};

class TProtocolCommandElementsRegistrar : public TObject {
  K_CLASS(TProtocolCommandElementsRegistrar, TObject)
 public:
  explicit TProtocolCommandElementsRegistrar(TParameters* parameters);

  // Each element once, in registration order.
  void RegisterElement(TDriverElementCommands* element);
  void UnregisterElement(TDriverElementCommands* element);
  bool IsRegistered(const TDriverElementCommands* element) const;
  int Count() const { return elements_.Count(); }
  TDriverElementCommands* Items(int i) const;
  // True when every registered element is in the write state (also when none is registered).
  bool AllInWriteState() const;
  // Clears `list`, then appends, in registration order, the catalogue parameter of every element
  // whose state is in `states`.
  void ReturnWrittenParams(TParametersList* list, TCommandStates states) const;

 private:
  friend class TProtocolCommand;
  TParameters* parameters_;
  TElementCommandsList elements_;
};

class TProtocolCommand : public TObject {
  K_CLASS(TProtocolCommand, TObject)
 public:
  // `commandClass` is the concrete class (named in the error texts, since the object's own class
  // is not yet known while the base is built).
  TProtocolCommand(TCustomDriverStorage* storage, TParameters* parameters, const TClassRef& commandClass);
  // Elements still registered forget this command (Free is the checked way to destroy one).
  ~TProtocolCommand() override;
  TProtocolCommand(const TProtocolCommand&) = delete;
  TProtocolCommand& operator=(const TProtocolCommand&) = delete;

  // Destroys the command; refuses while elements are registered with it (the command stays).
  static void Free(std::unique_ptr<TProtocolCommand>& command);

  // Fills the data block from storage before a write.
  virtual void GatherParameters() = 0;
  // Moves a received data block into storage.
  virtual void ParseParameters() = 0;
  // Whether the meter gives the block back when asked.
  virtual bool Readable() const { return true; }
  // Whether every write is read first, even one that sets all its parameters: the block holds
  // bytes no parameter carries that go back as the meter holds them.
  virtual bool ReadsBeforeWrite() const { return false; }

  TProtocolCommandElementsRegistrar& Registrar() { return registrar_; }
  const TProtocolCommandElementsRegistrar& Registrar() const { return registrar_; }
  TCustomDriverStorage& Storage() const { return *storage_; }
  TParameters& Parameters() const { return *parameters_; }

  // The command that reads the current values before a partial write; null: the command itself.
  TProtocolCommand* ReadCompanion() const { return readCompanion_; }
  void SetReadCompanion(TProtocolCommand* command) { readCompanion_ = command; }

 private:
  TProtocolCommandElementsRegistrar registrar_;
  TCustomDriverStorage* storage_;
  TParameters* parameters_;
  TProtocolCommand* readCompanion_ = nullptr;
};

// Distinct commands, in the order added.
class TProtocolCommandsList {
 public:
  // False (nothing changes) for null or a command already listed.
  bool Add(TProtocolCommand* command);
  bool Remove(TProtocolCommand* command);
  bool Contains(const TProtocolCommand* command) const;
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  TProtocolCommand* Items(int i) const { return items_.at(i); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TProtocolCommand*> items_;
};

// One item of a run.
struct TCommandToExecute {
  TProtocolCommand* Command = nullptr;  // not owned
  TCommandMode Mode = cmRead;
  TCommandResult Result = crNotRun;
  std::string ErrorText;
  // For a write: the read of the same block that fetches the meter's other values first. The write
  // is not sent unless that read succeeded.
  const TCommandToExecute* ReadBefore = nullptr;
  // For a read: the write it checks by reading the block back afterwards.
  const TCommandToExecute* ReadBackOf = nullptr;
};

// The items of a run, owned (their commands are not).
class TExecuteCommandsList {
 public:
  // The index of the new item.
  int Add(TProtocolCommand* command, TCommandMode mode);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  TCommandToExecute& Items(int i) const;
  // The first item whose command is of `commandClass` (or descends from it) with `mode`; -1 if none.
  int Find(const TClassRef& commandClass, TCommandMode mode) const;
  void Move(int currentIndex, int newIndex);

 private:
  std::vector<std::unique_ptr<TCommandToExecute>> items_;
};

// One parameter's element: its state and the commands that carry it.
class TDriverElementCommands : public TDriverElement {
  K_CLASS(TDriverElementCommands, TDriverElement)
 public:
  explicit TDriverElementCommands(int index) : TDriverElement(index) {}
  // Unregisters from every command of its lists.
  ~TDriverElementCommands() override;

  uint8_t State() const { return state_; }
  void SetState(uint8_t state);
  TCommandStates AllowedStates() const { return allowed_; }
  void SetAllowedStates(TCommandStates states) { allowed_ = states; }

  // The commands that carry the parameter in the current state (read or write only).
  const TProtocolCommandsList& GetCommandList() const;

  void CheckCommand(const TProtocolCommand* command) const;
  void CheckCommandsArr(std::span<TProtocolCommand* const> commands, bool checkMembers) const;
  void CheckCommandsList(const TProtocolCommandsList* list) const;
  // The commands that read the parameter, whatever its state.
  const TProtocolCommandsList& ReadCommands() const { return CommandListOf(cesRead); }

 protected:
  virtual const TProtocolCommandsList& CommandListOf(uint8_t state) const = 0;
  // Adds to `list` as described by the driver: checked, optionally replacing what was there, then
  // appended and registered when absent.
  void AddTo(TProtocolCommandsList& list, TProtocolCommand* command, bool replace);
  void AddArrTo(TProtocolCommandsList& list, std::span<TProtocolCommand* const> commands, bool replace);
  void UnregisterAll(TProtocolCommandsList& list);

 private:
  friend class TProtocolCommand;
  friend class TCustomDriverCommands;
  // The command is going away: drop it from the lists without unregistering.
  virtual void ForgetCommand(TProtocolCommand* command) = 0;
  void ResetState() { state_ = cesNone; }

  TCommandStates allowed_ = kAllCommandStates;
  uint8_t state_ = cesNone;
};

// One list of commands for reading and writing.
class TDriverElementCommandsSame : public TDriverElementCommands {
  K_CLASS_FROM_INDEX(TDriverElementCommandsSame, TDriverElementCommands)
 public:
  explicit TDriverElementCommandsSame(int index) : TDriverElementCommands(index) {}
  ~TDriverElementCommandsSame() override;

  void AddCommand(TProtocolCommand* command, bool replace);
  void AddCommands(std::span<TProtocolCommand* const> commands, bool replace);
  const TProtocolCommandsList& Commands() const { return commands_; }

 protected:
  const TProtocolCommandsList& CommandListOf(uint8_t) const override { return commands_; }

 private:
  void ForgetCommand(TProtocolCommand* command) override { commands_.Remove(command); }
  TProtocolCommandsList commands_;
};

// A read list and a write list: state 1 uses the read list, any other state the write list.
class TDriverElementCommandsDiff : public TDriverElementCommands {
  K_CLASS_FROM_INDEX(TDriverElementCommandsDiff, TDriverElementCommands)
 public:
  explicit TDriverElementCommandsDiff(int index) : TDriverElementCommands(index) {}
  ~TDriverElementCommandsDiff() override;

  void AddReadCommand(TProtocolCommand* command, bool replace);
  void AddWriteCommand(TProtocolCommand* command, bool replace);
  void AddReadCommands(std::span<TProtocolCommand* const> commands, bool replace);
  void AddWriteCommands(std::span<TProtocolCommand* const> commands, bool replace);
  const TProtocolCommandsList& ReadCommands() const { return read_; }
  const TProtocolCommandsList& WriteCommands() const { return write_; }

 protected:
  const TProtocolCommandsList& CommandListOf(uint8_t state) const override {
    return state == cesRead ? read_ : write_;
  }

 private:
  void ForgetCommand(TProtocolCommand* command) override {
    read_.Remove(command);
    write_.Remove(command);
  }
  TProtocolCommandsList read_;
  TProtocolCommandsList write_;
};

class TCustomDriverCommands : public TInternalFilledDriver {
  K_CLASS(TCustomDriverCommands, TInternalFilledDriver)
 public:
  // The storage that commands read from and parse into: the exchange storage.
  TCustomDriverCommands(TCustomDriverStorage* exchangeStorage, TParameters* parameters);
  ~TCustomDriverCommands() override;
  const TClassRef& ElementClass() const override { return TDriverElementCommands::ClassInfo; }

  TCustomDriverStorage& ExchangeStorage() const { return *exchangeStorage_; }

  // The execute list of the listed parameters: each command once, in the order of its first
  // parameter. A write puts a read of the same block (or its read companion) before every write
  // that does not set every parameter of its block.
  virtual void PrepareRead(const TParametersList* list);
  virtual void PrepareWrite(const TParametersList* list);
  // A run of one command that no parameter names (a restart of the meter, the system data): the
  // driver keeps the command until the next preparation.
  void PrepareOneCommand(std::unique_ptr<TProtocolCommand> command, TCommandMode mode);
  // After PrepareWrite: a read of every written block (or of its read companion) at the end of the
  // list, to check what the meter took. Blocks the meter never gives back get none.
  void AddReadBacks();
  // After PrepareWrite: a read of every written block that has none (or of its read companion) right
  // before its write, and a read of the block carrying `clock` first, so that what the meter held
  // before the write is known. Unlike a read the write needs, these do not hold the write back.
  void AddReadsBefore(int clock);
  // Reads of the blocks that carry `parameters` first, in their order, each block once and only
  // when the list does not read it yet (what the meter is, for a commissioning report).
  void AddReadsFirst(std::span<const int> parameters);
  // Keeps a command made for the current run until the next preparation; returns it.
  TProtocolCommand* AdoptOneRunCommand(std::unique_ptr<TProtocolCommand> command);

  TExecuteCommandsList& ExecuteList() { return executeList_; }
  const TExecuteCommandsList& ExecuteList() const { return executeList_; }
  const TProtocolCommandsList& InvolvedCommands() const { return involved_; }

  TDriverElementCommands* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementCommands*>(ElementOf(parameter, "TCustomDriverCommands"));
  }
  TDriverElementCommands* ElementAt(int index) const {
    return static_cast<TDriverElementCommands*>(Element(index));
  }

 protected:
  // Execute list and involved commands emptied, every element back to state 0.
  void ClearPreparation();
  // Frees every element (a driver frees its elements before the commands they name).
  void FreeElements();

 private:
  void SetStates(const TParametersList* list, uint8_t state, const char* operation);

  TCustomDriverStorage* exchangeStorage_;
  TExecuteCommandsList executeList_;
  TProtocolCommandsList involved_;
  std::vector<std::unique_ptr<TProtocolCommand>> oneRunCommands_;
};
