/*
 * Plays the command side of a phone (AT) or radio modem as text. TakeCommandBytes gathers bytes
 * into `line_` and echoes them for a phone modem when echo is on. On each carriage return it hands
 * the line to PhoneLine or RadioLine, which change `connected_`, `commandMode_`, `echo_` and
 * `verbose_` and build the answer. While a call passes data, MayBeEscape and TakeEscape look for
 * the escape at the head of the received bytes. Each answered line and each escape appends one log
 * line to `events`, with control bytes made visible.
 */
#include "sim/ModemFront.h"

#include <algorithm>
#include <cctype>

namespace {
// Writes CR and LF as \r and \n, and any other byte outside printable ASCII as \x with two
// upper-case hex digits, so each log entry stays on one line.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 32 || c > 126) {
      static const char digits[] = "0123456789ABCDEF";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else
      out += static_cast<char>(c);
  }
  return out;
}
}  // namespace

// With verbose results the text gets CR LF on both sides; otherwise the number is followed by a
// lone CR, so Result(0, "OK") gives "0\r".
std::string TModemFront::Result(int numeric, const char* verbose) const {
  if (verbose_) return std::string("\r\n") + verbose + "\r\n";
  return std::to_string(numeric) + "\r";
}

std::string TModemFront::TakeCommandBytes(const uint8_t* data, size_t size, std::string& events) {
  std::string answer;
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    // Echo covers every byte, LF and CR included, and goes out before the answer to the same line.
    if (kind_ == TSimModem::Phone && echo_) answer += c;
    // LF is never part of a line; only CR ends one.
    if (c == '\n') continue;
    if (c != '\r') {
      // A phone modem hears nothing but command lines: whatever comes before "AT" is dropped.
      if (kind_ == TSimModem::Phone && line_.empty() && c != 'A' && c != 'a') continue;
      // A second byte that is not T restarts the search; if it is another A it becomes the new
      // first byte, so "AAT" still reads as AT.
      if (kind_ == TSimModem::Phone && line_.size() == 1 && c != 'T' && c != 't') {
        line_.clear();
        if (c == 'A' || c == 'a') line_ += c;
        continue;
      }
      // Bytes past 1024 are dropped, but the line still ends at the next CR.
      if (line_.size() < 1024) line_ += c;
      continue;
    }
    // `line_` is copied and cleared before the handler runs, so the next line always starts empty.
    const std::string line = line_;
    line_.clear();
    answer += kind_ == TSimModem::Phone ? PhoneLine(line, events) : RadioLine(line, events);
  }
  return answer;
}

std::string TModemFront::PhoneLine(const std::string& raw, std::string& events) {
  std::string line;
  for (char c : raw)
    if (c != ' ') line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A line that is empty or all spaces gets no answer and no log entry.
  if (line.empty()) return {};
  std::string answer;
  if (line.rfind("AT", 0) != 0) {
    return {};  // an "A" alone
  } else {
    bool dial = false, hangUp = false;
    // Parsing stops at the first D or A, so the number in ATDT123 is never read as commands.
    for (size_t i = 2; i < line.size() && !dial; ++i) {
      const char c = line[i];
      // Takes the one digit after the letter, if there is one, as on unless it is 0; with no digit
      // the fallback applies, so a bare ATE turns echo off.
      auto digit = [&](bool fallback) {
        if (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))
          return line[++i] != '0';
        return fallback;
      };
      switch (c) {
        case 'E':
          echo_ = digit(false);
          break;
        case 'V':
          verbose_ = digit(false);
          break;
        case 'D':
        case 'A':
          dial = true;
          break;
        case 'H':
          digit(false);
          hangUp = true;
          break;
        case 'Z':
          digit(false);
          echo_ = verbose_ = true;
          break;
        // The character after & is skipped as the option letter, then its optional digit.
        case '&':
          if (i + 1 < line.size()) ++i;
          digit(false);
          break;
        // Every digit, = and ? after S is consumed; the register value is neither parsed nor kept.
        case 'S':  // Sn=v or Sn?
          while (i + 1 < line.size() && (std::isdigit(static_cast<unsigned char>(line[i + 1])) ||
                                         line[i + 1] == '=' || line[i + 1] == '?'))
            ++i;
          break;
        default:
          digit(false);
          break;
      }
    }
    if (dial) {
      connected_ = true;
      commandMode_ = false;
      // Without verbose results the empty text is not used and the answer is "1\r".
      answer = verbose_ ? Result(1, "CONNECT 9600") : Result(1, "");
    } else {
      // H takes effect only after the whole line is parsed, so ATHE0 hangs up, turns echo off and
      // answers OK.
      if (hangUp) DropCall();
      answer = Result(0, "OK");
    }
  }
  events += "modem: \"" + Printable(raw) + "\" -> \"" + Printable(answer) + "\"" +
            (connected_ ? ", carrier on" : "") + "\n";
  return answer;
}

std::string TModemFront::RadioLine(const std::string& line, std::string& events) {
  std::string answer;
  // Only a lower-case "c " with something after it dials; the rest of the line comes back as the
  // number in the answer.
  if (line.rfind("c ", 0) == 0 && line.size() > 2) {
    connected_ = true;
    commandMode_ = false;
    answer = "\r\nconnected " + line.substr(2) + "\r\n";
  } else if (line == "D" || line == "d") {
    const bool was = connected_;
    DropCall();
    // The disconnected notice appears only when a call was up; D without a call gets only the
    // prompt.
    answer = was ? "\r\ndisconnected\r\ncmd:" : "\r\ncmd:";
  } else if (line.empty()) {
    answer = "\r\ncmd:";
  } else {
    answer = "\r\nOK\r\ncmd:";
  }
  events += "radio modem: \"" + Printable(line) + "\" -> \"" + Printable(answer) + "\"" +
            (connected_ ? ", carrier on" : "") + "\n";
  return answer;
}

bool TModemFront::MayBeEscape(const TDevByteArray& rx) const {
  const std::string escape = Escape();
  // Compares only as many bytes as both have, so a lone "+" already counts as a possible escape,
  // while an empty `rx` never does.
  const size_t n = std::min(rx.size(), escape.size());
  return n > 0 && std::equal(rx.begin(), rx.begin() + n, escape.begin(),
                             [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
}

bool TModemFront::TakeEscape(TDevByteArray& rx, std::string& reply, std::string& events) {
  const std::string escape = Escape();
  // A prefix of the escape that is still too short returns false and leaves `rx` untouched.
  if (rx.size() < escape.size() || !MayBeEscape(rx)) return false;
  // Only the escape bytes are removed; anything after them stays in `rx`.
  rx.erase(rx.begin(), rx.begin() + escape.size());
  // A phone escape hangs up at once; a radio escape keeps `connected_`, so the carrier stays on
  // until D at the prompt.
  if (kind_ == TSimModem::Phone) {
    DropCall();
    reply = Result(0, "OK");
    events += "modem: \"+++\" -> \"" + Printable(reply) + "\", carrier off\n";
  } else {
    commandMode_ = true;
    reply = "\r\ncmd:";
    events += "radio modem: escape -> \"" + Printable(reply) + "\"\n";
  }
  return true;
}
