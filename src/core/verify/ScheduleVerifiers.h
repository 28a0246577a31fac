#pragma once
// The tariff schedule's verifiers: the day templates, weeks, seasons and special days each alone, and
// the whole schedule's references between them.
#include <string>

#include "core/verify/SimpleVerifiers.h"

class TElementVerifierScheduleDays : public TCustomElementVerifierScheduleDays {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleDays, TCustomElementVerifierScheduleDays)
 public:
  using TCustomElementVerifierScheduleDays::TCustomElementVerifierScheduleDays;
  bool VerifyDays(std::string& message) const;
  bool DoVerify(std::string& message) override { return VerifyDays(message); }
};

class TElementVerifierScheduleWeeks : public TCustomElementVerifierScheduleWeeks {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleWeeks, TCustomElementVerifierScheduleWeeks)
 public:
  using TCustomElementVerifierScheduleWeeks::TCustomElementVerifierScheduleWeeks;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierScheduleSeasons : public TCustomElementVerifierScheduleSeasons {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleSeasons, TCustomElementVerifierScheduleSeasons)
 public:
  using TCustomElementVerifierScheduleSeasons::TCustomElementVerifierScheduleSeasons;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierScheduleEspecials : public TCustomElementVerifierScheduleEspecials {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleEspecials, TCustomElementVerifierScheduleEspecials)
 public:
  using TCustomElementVerifierScheduleEspecials::TCustomElementVerifierScheduleEspecials;
  bool DoVerify(std::string& message) override;
};

// The whole tariff schedule (host at the day templates): each part's own check, then every
// reference of a week, season or special day to a template that exists.
class TElementVerifierAllSchedule : public TElementVerifierScheduleDays {
  K_CLASS_FROM_INDEX(TElementVerifierAllSchedule, TElementVerifierScheduleDays)
 public:
  using TElementVerifierScheduleDays::TElementVerifierScheduleDays;
  void SetElementDays(TElementVerifierScheduleDays* element);
  void SetElementWeeks(TElementVerifierScheduleWeeks* element);
  void SetElementSeason(TElementVerifierScheduleSeasons* element);
  void SetElementEspecials(TElementVerifierScheduleEspecials* element);
  bool DoVerify(std::string& message) override;

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  TElementVerifierScheduleDays* days_ = nullptr;
  TElementVerifierScheduleWeeks* weeks_ = nullptr;
  TElementVerifierScheduleSeasons* seasons_ = nullptr;
  TElementVerifierScheduleEspecials* especials_ = nullptr;
};
