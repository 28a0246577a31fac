/*
 * Turns the simulator's argument list into a TMeterSimOptions, and splits a setup with several
 * meters into one options set per meter. ParseSimCommandLine looks each argument up in two tables:
 * flags that take no value, and options that take one. Each handler checks the text and writes
 * straight into the result's Options, and the first failure stops the walk and becomes Error. Once
 * the walk ends, unless help or version was asked for, the options are checked against each other.
 * SimMeterOptions then expands the Meters list into separate option sets, and SimHelpText supplies
 * the usage text.
 */
#include "sim/SimOptions.h"

#include <functional>
#include <map>

#include "core/common/TextParsing.h"
#include "core/lum/PasswordRule.h"

namespace {

// Two digits, a point, two digits: what the meter reports.
bool ParseFirmwareText(const std::string& text, TFirmwareVersion& version) {
  // Exactly five characters with the point third; "6.40" or "06.400" fail here and leave version
  // as it was.
  if (text.size() != 5 || text[2] != '.') return false;
  // The other four positions must be ASCII digits, so signs and spaces are refused.
  for (int i : {0, 1, 3, 4})
    if (text[i] < '0' || text[i] > '9') return false;
  // Two decimal digits per half: "06.40" gives Major 6 and Minor 40, so each half is 0 to 99 and
  // fits uint8_t.
  version.Major = static_cast<uint8_t>((text[0] - '0') * 10 + (text[1] - '0'));
  version.Minor = static_cast<uint8_t>((text[3] - '0') * 10 + (text[4] - '0'));
  return true;
}

// [MODULE:]CODE:STATUS
bool ParseCommandStatus(const std::string& text, TSimCommandStatusFault& fault) {
  // Splits at every colon and keeps empty pieces: "10:7:18" gives {"10","7","18"}, "7:18" gives
  // {"7","18"}, and "1:2:3:4" gives four pieces, which the size check refuses.
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t colon = text.find(':', start);
    // When no colon is left, colon is npos and the count is huge, so substr takes the rest of the
    // text.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Two pieces are CODE:STATUS and three are MODULE:CODE:STATUS; any other count fails.
  if (parts.size() < 2 || parts.size() > 3) return false;
  // Filled in a local so that fault is untouched on failure; without a module piece it keeps the
  // default module 10.
  TSimCommandStatusFault parsed;
  if (parts.size() == 3 && !ParseInteger(parts[0], parsed.Module)) return false;
  // CODE is the second-to-last piece in both forms and must be 0 to 127; "10:7:18" gives module
  // 10, code 7 and status 18.
  if (!ParseInteger(parts[parts.size() - 2], parsed.Code, 0, 127)) return false;
  if (!ParseInteger(parts.back(), parsed.Status)) return false;
  fault = parsed;
  return true;
}

// [MODULE:]CODE
bool ParseCommandRef(const std::string& text, TSimCommandRef& ref) {
  // Only the first colon splits; with none, the whole text is the code and the module stays at its
  // default 10.
  const size_t colon = text.find(':');
  TSimCommandRef parsed;
  if (colon != std::string::npos && !ParseInteger(text.substr(0, colon), parsed.Module)) return false;
  // The code is limited to 0..127 as in --fault-status; "10:49" gives module 10 and code 49, and
  // "49" alone gives the same.
  if (!ParseInteger(colon == std::string::npos ? text : text.substr(colon + 1), parsed.Code, 0, 127))
    return false;
  // ref is written only after both parts have parsed.
  ref = parsed;
  return true;
}

}  // namespace

// Each copy keeps the shared fields (where to serve, passwords, protection, line, log, faults) and
// takes the address, state file, model, firmware and content of one meter.
std::vector<TMeterSimOptions> SimMeterOptions(const TMeterSimOptions& options) {
  // Without --meter, the single meter described by the top-level fields comes back as the only
  // entry.
  if (options.Meters.empty()) return {options};
  std::vector<TMeterSimOptions> each;
  for (const TSimMeter& meter : options.Meters) {
    TMeterSimOptions o = options;
    // Cleared so each copy describes one meter; SimMeterOptions applied to it again returns it
    // unchanged.
    o.Meters.clear();
    o.Address = meter.Address;
    o.StateFile = meter.StateFile;
    o.Model = meter.Model;
    o.Firmware = meter.Firmware;
    o.Content = meter.Content;
    each.push_back(std::move(o));
  }
  return each;
}

// Arguments are handled left to right, so a repeated option overwrites the earlier value, except
// --meter, --fault-status and --ignore-write, which append. Any error ends the walk at once, with
// Options partly filled.
TSimCommandLine ParseSimCommandLine(const std::vector<std::string>& args) {
  TSimCommandLine result;
  TMeterSimOptions& o = result.Options;
  // --model, --firmware and --content after a --meter are that meter's; before any, every meter's.
  auto model = [&o]() -> TSimModel& { return o.Meters.empty() ? o.Model : o.Meters.back().Model; };
  // These select the target when an option is handled: the top-level field, or the last meter's.
  // Since --meter copies the top-level model, firmware and content into each new meter, "--model
  // vornas --meter 1 --meter 2 --model tarvik880" leaves meter 1 vornas and meter 2 tarvik880.
  auto firmware = [&o]() -> TFirmwareVersion& {
    return o.Meters.empty() ? o.Firmware : o.Meters.back().Firmware;
  };
  auto content = [&o]() -> TSimContent& { return o.Meters.empty() ? o.Content : o.Meters.back().Content; };
  // Kept so the check after the walk can tell an explicit --address, even "--address 1", from the
  // default that --meter allows.
  bool addressGiven = false;

  using TTaking = std::function<std::string(const std::string&)>;  // error text or empty
  // Makes a handler that parses a whole number from 0 to max into the referenced field, or returns
  // a message quoting the text. The referenced fields live in result, which outlives the map.
  auto number = [](long long max, auto& into, const char* what) {
    return [max, &into, what](const std::string& v) -> std::string {
      if (!ParseInteger(v, into, 0, max))
        return std::string(what) + " must be a number from 0 to " + std::to_string(max) + ", not \"" + v +
               "\"";
      return {};
    };
  };
  // Options that take a value; each handler returns an empty string on success or the message to
  // report.
  const std::map<std::string, TTaking> withValue = {
      {"--tcp",
       [&](const std::string& v) -> std::string {
         THostPort address;
         switch (ParseHostPort(v, address)) {
           case THostPortFault::EmptyHost:
             return "--tcp: the host before ':' is empty";
           case THostPortFault::BadPort:
             return "--tcp takes [HOST:]PORT with PORT from 0 to 65535, not \"" + v + "\"";
           case THostPortFault::None:
             break;
         }
         if (!address.Host.empty()) o.TcpHost = address.Host;
         o.Tcp = true;
         o.TcpPort = address.Port;
         return {};
       }},
      {"--serial",
       [&](const std::string& v) -> std::string {
         // An empty value can only arrive as "--serial=", since a separate value argument is taken
         // whatever it holds.
         if (v.empty()) return "--serial needs the path of a serial device";
         o.SerialPath = v;
         return {};
       }},
      {"--address",
       [&](const std::string& v) -> std::string {
         // Set before parsing, so a bad value also counts as given; the error ends the walk
         // anyway.
         addressGiven = true;
         // The closure made by number is built and called on the spot.
         return number(65535, o.Address, "--address")(v);
       }},
      {"--meter",
       [&](const std::string& v) -> std::string {
         const size_t colon = v.find(':');
         TSimMeter meter;
         // The new meter starts from the top-level model, firmware and content as set so far,
         // which is how these options given before any --meter reach every meter.
         meter.Model = o.Model;
         meter.Firmware = o.Firmware;
         meter.Content = o.Content;
         // With no colon, substr takes the whole value; "3:m3.state" gives address 3 and state
         // file m3.state.
         if (!ParseInteger(v.substr(0, colon), meter.Address, 0, 65535))
           return "--meter takes ADDRESS[:STATEFILE] with ADDRESS from 0 to 65535, not \"" + v + "\"";
         if (colon != std::string::npos) {
           meter.StateFile = v.substr(colon + 1);
           if (meter.StateFile.empty()) return "--meter " + v + ": the state file's name is empty";
         }
         // No two meters may share an address or a non-empty state file; several meters without a
         // state file are allowed.
         for (const TSimMeter& other : o.Meters) {
           if (other.Address == meter.Address)
             return "--meter: address " + std::to_string(meter.Address) + " is given twice";
           if (!meter.StateFile.empty() && other.StateFile == meter.StateFile)
             return "--meter: meters " + std::to_string(other.Address) + " and " +
                    std::to_string(meter.Address) + " cannot share the state file " + meter.StateFile;
         }
         o.Meters.push_back(meter);
         return {};
       }},
      {"--model",
       [&](const std::string& v) -> std::string {
         // Goes through model(), so the value lands on the last --meter if one was given.
         if (v == "tarvik880")
           model() = TSimModel::Tarvik880;
         else if (v == "vornas")
           model() = TSimModel::VornAS;
         else
           return "--model is tarvik880 or vornas, not \"" + v + "\"";
         return {};
       }},
      {"--firmware",
       [&](const std::string& v) -> std::string {
         // ParseFirmwareText writes only on success, so a bad value leaves the earlier firmware in
         // place.
         if (!ParseFirmwareText(v, firmware()))
           return "--firmware takes two digits, a point and two digits (06.40), not \"" + v + "\"";
         return {};
       }},
      {"--content",
       [&](const std::string& v) -> std::string {
         if (v == "factory")
           content() = TSimContent::Factory;
         else if (v == "odd")
           content() = TSimContent::Odd;
         else
           return "--content is factory or odd, not \"" + v + "\"";
         return {};
       }},
      {"--password1",
       [&](const std::string& v) -> std::string {
         // CheckPassword decides what passes; the message restates its rule for the user.
         if (CheckPassword(v) != dsOK) return "--password1: at most 8 characters of 0-9, A-Z, a-z";
         o.Password1 = v;
         return {};
       }},
      {"--password2",
       [&](const std::string& v) -> std::string {
         if (CheckPassword(v) != dsOK) return "--password2: at most 8 characters of 0-9, A-Z, a-z";
         o.Password2 = v;
         return {};
       }},
      {"--protect",
       [&](const std::string& v) -> std::string {
         if (v == "none")
           o.Protect = TSimProtect::None;
         else if (v == "write")
           o.Protect = TSimProtect::Write;
         else if (v == "all")
           o.Protect = TSimProtect::All;
         else
           return "--protect is none, write or all, not \"" + v + "\"";
         return {};
       }},
      {"--state",
       [&](const std::string& v) -> std::string {
         if (v.empty()) return "--state needs a file name";
         o.StateFile = v;
         return {};
       }},
      {"--baud",
       [&](const std::string& v) -> std::string {
         // Checked here to 50..4000000; when --baud is never given, Baud keeps 0.
         if (!ParseInteger(v, o.Baud, 50, 4000000))
           return "--baud must be a rate from 50 to 4000000, not \"" + v + "\"";
         return {};
       }},
      {"--latency", number(600000, o.LatencyMs, "--latency")},
      {"--modem",
       [&](const std::string& v) -> std::string {
         if (v == "phone")
           o.Modem = TSimModem::Phone;
         else if (v == "radio")
           o.Modem = TSimModem::Radio;
         else
           return "--modem is phone or radio, not \"" + v + "\"";
         return {};
       }},
      {"--log",
       [&](const std::string& v) -> std::string {
         if (v.empty()) return "--log needs a file name";
         o.LogFile = v;
         return {};
       }},
      {"--busy", number(1000000, o.Faults.Busy, "--busy")},
      {"--fault-status",
       [&](const std::string& v) -> std::string {
         // Each valid value appends another entry; duplicates are not merged.
         TSimCommandStatusFault f;
         if (!ParseCommandStatus(v, f))
           return "--fault-status takes [MODULE:]CODE:STATUS (10:7:18), not \"" + v + "\"";
         o.Faults.CommandStatus.push_back(f);
         return {};
       }},
      {"--ignore-write",
       [&](const std::string& v) -> std::string {
         TSimCommandRef ref;
         if (!ParseCommandRef(v, ref)) return "--ignore-write takes [MODULE:]CODE (10:49), not \"" + v + "\"";
         o.Faults.IgnoredWrites.push_back(ref);
         return {};
       }},
      {"--stray", number(4096, o.Faults.StrayBytes, "--stray")},
      {"--bad-header",
       [&](const std::string& v) -> std::string {
         // Built once on first use; the keys are the FIELD words of the help text.
         static const std::map<std::string, TSimHeaderField> fields = {{"word0", TSimHeaderField::Word0},
                                                                       {"module", TSimHeaderField::Module},
                                                                       {"command", TSimHeaderField::Command},
                                                                       {"address", TSimHeaderField::Address},
                                                                       {"type", TSimHeaderField::TypeCode}};
         const auto it = fields.find(v);
         if (it == fields.end())
           return "--bad-header is word0, module, command, address or type, not \"" + v + "\"";
         // Only one header field can be spoiled at a time, so a repeat replaces the earlier one.
         o.Faults.WrongHeader = it->second;
         return {};
       }},
      {"--truncate", number(65535, o.Faults.TruncateBytes, "--truncate")},
      {"--bad-checksum-next", number(1000000, o.Faults.BadChecksumNext, "--bad-checksum-next")},
      {"--drop-after", number(1000000, o.Faults.DropAfter, "--drop-after")},
  };
  // Options without a value; -h is the only short form.
  const std::map<std::string, std::function<void()>> flags = {
      {"--pty", [&] { o.Pty = true; }},
      {"--optical", [&] { o.Optical = true; }},
      {"--silent", [&] { o.Faults.Silent = true; }},
      {"--bad-checksum", [&] { o.Faults.BadChecksum = true; }},
      {"--drop-once", [&] { o.Faults.DropOnce = true; }},
      {"--help", [&] { result.Help = true; }},
      {"-h", [&] { result.Help = true; }},
      {"--version", [&] { result.Version = true; }},
  };

  // i also advances inside the body when an option takes the next argument as its value.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // "--name=value" is split only for arguments that start with "--" and hold '='; "-h=1" is
    // looked up whole and reported as unknown.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    // Flags are looked up first; a flag given a value through '=' is an error, so the value is
    // never silently dropped.
    if (const auto f = flags.find(name); f != flags.end()) {
      if (hasValue) {
        result.Error = name + " takes no value";
        return result;
      }
      f->second();
      continue;
    }
    const auto w = withValue.find(name);
    if (w == withValue.end()) {
      // Quotes args[i], so the message shows the whole "--name=value" as typed.
      result.Error = "unknown option \"" + args[i] + "\"";
      return result;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        result.Error = name + " needs a value";
        return result;
      }
      // The next argument is taken even when it starts with "--": "--log --pty" sets the log file
      // to "--pty".
      value = args[++i];
    }
    // The handler's text is reported as it is.
    if (std::string error = w->second(value); !error.empty()) {
      result.Error = error;
      return result;
    }
  }
  // Help and version skip the cross-checks below, but only once every argument has parsed:
  // "--bogus --help" still fails.
  if (result.Help || result.Version) return result;

  // The first check that matches wins, so a missing way to serve is reported even when --meter and
  // --address also clash.
  if (!o.Tcp && o.SerialPath.empty() && !o.Pty) {
    result.Error = "nothing to serve: give --tcp, --serial or --pty";
  } else if (!o.Meters.empty() && (addressGiven || !o.StateFile.empty())) {
    result.Error = std::string(addressGiven ? "--address" : "--state") +
                   " and --meter exclude each other: give each meter's address and state file with --meter";
  } else if (!o.SerialPath.empty() && o.Pty) {
    result.Error = "--serial and --pty exclude each other";
  } else if (o.Modem != TSimModem::None && o.Optical) {
    result.Error = "--modem and --optical exclude each other";
  } else if ((o.Modem != TSimModem::None || o.Optical) && o.SerialPath.empty() && !o.Pty) {
    result.Error =
        std::string(o.Optical ? "--optical" : "--modem") + " needs a serial line (--serial or --pty)";
  }
  return result;
}

// The option names, value words and ranges listed here repeat the tables in ParseSimCommandLine,
// so changing one means changing the other.
std::string SimHelpText() {
  return R"(Usage: lum-meter-sim [OPTION]...
A stand-in Tarvik-8.80L / Vorn AS meter that answers the Lum protocol, for developing, testing,
demonstrating and training without a real meter. Prints one line "listening on ..." when ready and
runs until interrupted (Ctrl+C, SIGTERM); then it writes a summary to the log.

Where it listens (at least one):
  --tcp [HOST:]PORT     TCP on HOST (default 127.0.0.1); port 0 picks a free one, printed
  --serial PATH         a serial device (8N1, raw) at --baud, or 9600 without it
  --pty                 a new pseudo-terminal pair; prints the path the configurator opens

Who it is:
  --address N           device address it answers to (default 1); frames for others are ignored
  --meter ADDRESS[:STATEFILE]
                        one of several meters on one line (an RS-485 line behind a serial-to-
                        Ethernet gateway), instead of --address and --state; may be repeated.
                        Each answers only frames for its own address and model and is silent
                        to the others; one answers at a time and every connection hears every
                        reply, as on a shared bus. --model, --firmware and --content given
                        after a --meter are that meter's, given before any --meter every
                        meter's; the passwords, the line and the faults are common
  --model NAME          tarvik880 (type code 10, default) or vornas (type code 11)
  --firmware VV.VV      firmware version it reports (default 06.40); commands newer than it
                        are refused with status 21
  --content factory|odd what it holds without a state file: a new meter's contents (default),
                        or odd but valid contents from the field: display-group and monitoring
                        entries the catalogue does not list, archive-flag bits without a cell,
                        a load zone off the half-hour grid, a deviations record with entries
                        after an empty one, characters after the end of texts, non-zero bytes
                        where values are unused or kept

Passwords:
  --password1 TEXT      first-level password (default empty); up to 8 of 0-9, A-Z, a-z
  --password2 TEXT      second-level password (default empty); a password set over the line
                        is kept in the state file and replaces the option's
  --protect WHAT        none (default): nothing needs a password; write: writes need level 2;
                        all: reads need level 1, writes level 2. A frame whose level is not
                        lifted gets status 15, a wrong password status 17; codes 6 and 45 set
                        the passwords (level 2 lifted opens level 1 too)

Keeping the configuration:
  --state FILE          load the configuration from FILE at start (factory contents if it does
                        not exist) and save it after every change, atomically; the identity
                        (model, firmware) comes from the options, the clock keeps running

The line:
  --baud N              pace every reply byte at N baud (10 bits a byte), as a real line would
  --latency MS          wait MS milliseconds before every reply
  --modem phone|radio   a modem in front of the meter (serial lines only): answers the AT
                        dialogue (ATV0E0Q0&C1&D2, init string, ATD...; "+++" hangs up) or the
                        radio prompt (init -> "cmd:", "c NUMBER" connects, 03 03 03 then "D"
                        hangs up); frames pass only while connected. Pseudo-terminals carry no
                        modem lines: in-process tests read CTS, DSR and DCD from the meter
                        (TMeterSim::ModemLines, SimLinesPortFactory)
  --optical             an optical head (serial lines only): expects the speed-code byte at
                        9600 baud (26 2400, 22 9600, 19 19200, 17 57600, 16 115200), then talks
                        at that rate

Faults it plays:
  --busy N              answer the next N requests with status 7 (busy)
  --fault-status [MODULE:]CODE:STATUS
                        answer that command (module 10 unless given) with STATUS, no data;
                        may be repeated
  --ignore-write [MODULE:]CODE
                        acknowledge writes of that command (module 10 unless given) and keep
                        the old values; may be repeated
  --stray N             send N bytes of noise before every reply
  --bad-header FIELD    spoil one reply header field: word0, module, command, address or type
  --truncate N          cut N bytes off the end of every reply that carries data
  --silent              take requests in, never answer
  --bad-checksum        send every reply with a wrong checksum (the same bytes every time)
  --bad-checksum-next N send the next N replies with a wrong checksum, as line noise would
  --drop-after N        drop the connection after answering N frames of it (on a serial line
                        the modem's carrier drops; a direct line goes deaf)
  --drop-once           with --drop-after: drop only once, later connections stay up

Other:
  --log FILE            log every frame received and sent (hex, module, code, direction,
                        status) and the summary to FILE instead of standard error
  -h, --help            this text
  --version             the program's version

Exit status: 0 after an interrupt, 1 when it cannot start (port, device, state file),
2 for bad options.
)";
}
