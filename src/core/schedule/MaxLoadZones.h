#pragma once
// The zones of maximum load as the section edits them: the day in 48 half-hour slots, each holding
// a zone number or the free mark. Zones are numbered in the order of their first slot; a zone is
// one run of consecutive slots with the same number. The meter keeps the zones as 48 time ranges
// (start hour, start minute, end hour, end minute).
//
// A stored range whose times are not whole half hours cannot be held by the slots. Such zones are
// written back exactly as read until the user edits the day; the first edit rounds them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TMaxLoadZonesDay {
 public:
  static constexpr int kSlots = 48;
  static constexpr int kMaxZones = 48;
  static constexpr size_t kBlockSize = 192;
  static constexpr uint8_t kFree = 254;
  // Slots of a zone being added, for the moment of the operation.
  static constexpr uint8_t kAdding = 255;

  // The results of the editing operations; the section turns them into its messages.
  enum class TResult { Done, EndBeforeStart, NoZone, ZoneNotFound, NoZones };

  TMaxLoadZonesDay();

  uint8_t Slot(int index) const { return slots_.at(index); }
  int ZoneCount() const;
  // The first and last slot of zone `zone`; false when no slot holds it.
  bool ZoneSlots(int zone, int& first, int& last) const;

  // A range is a start slot s and an end slot e, both inclusive (the end time is that of the end
  // of slot e). The operations mark the day as edited unless they refuse.
  TResult Add(int s, int e);
  TResult Change(int zone, int s, int e);
  TResult Delete(int zone);
  TResult DeleteRange(int s, int e);
  void DeleteAll();

  // The meter's 192 bytes: every slot freed, then each non-empty range added. Remembers the bytes
  // and which ranges the slots cannot hold.
  void Load(std::span<const uint8_t> block);
  // The bytes as loaded while the day is unedited; otherwise one range per zone, the rest zero.
  void Store(std::span<uint8_t> block) const;
  // One range per zone in the slots' own form.
  std::array<uint8_t, kBlockSize> Encode() const;

  bool Edited() const { return edited_; }
  // The loaded ranges the slots round (or cannot hold), as "hh:mm-hh:mm"; empty once edited.
  const std::vector<std::string>& UnroundedRanges() const { return unrounded_; }

  // One line of the zones list. While the day is unedited the lines are the meter's own entries
  // in its order with their real times, a time the slots cannot hold marked; once edited, the
  // zones of the slots. `Zone` is the zone of the slots that an edit of the line works on, -1 when
  // the slots hold nothing of it.
  struct TRow {
    int Zone = -1;
    std::string Start, End;
    bool StartOff = false, EndOff = false;
  };
  std::vector<TRow> Rows() const;
  // What an edit would round the unrounded zones to: the slots' zones as "hh:mm-hh:mm".
  std::vector<std::string> SlotRanges() const;

  // "hh:mm" of the start of slot i (0 .. 47) and of its end (00:30 .. 24:00).
  static std::string SlotStartText(int slot);
  static std::string SlotEndText(int slot);

 private:
  // Marks s..e as a zone being added and renumbers; false when e < s.
  bool Mark(int s, int e);
  void Renumber();
  void Touch();

  std::array<uint8_t, kSlots> slots_;
  std::array<uint8_t, kBlockSize> loaded_{};
  bool edited_ = true;
  std::vector<std::string> unrounded_;
};
