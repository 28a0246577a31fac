#pragma once
// Another program this one runs: a fleet's run of one meter, git. Its standard input is the null
// device; its standard output goes into a file, or to the null device, or is captured; its
// standard error is captured. One file per system implements it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TChildProcess {
 public:
  struct TOptions {
    std::string Program;                   // a path; a name without a folder is looked up on PATH
    std::vector<std::string> Args;         // after the program's name
    std::vector<std::string> Environment;  // NAME=VALUE, all of it; empty keeps this process's
    std::string OutputFile;                // standard output into this file, made anew (a link
                                           // in its place is refused: ELOOP)
    bool DiscardOutput = false;            // standard output to the null device
    bool CaptureOutput = false;            // standard output kept in Out()
    // A run of its own: Ctrl+C on the terminal reaches this process alone, which passes one
    // interruption on (Interrupt); the run is interrupted too when this process ends.
    bool OwnGroup = false;
    // What the run says on its standard error when the program cannot be started at all.
    std::string CannotStartText;
  };

  struct TEnd {
    bool Exited = false;  // ended by itself, with Code; else ended by the signal Signal
    int Code = -1;
    int Signal = 0;
  };

  TChildProcess();
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // False with `err` (an errno value) when the output file, the pipes or the process cannot be
  // made.
  bool Start(const TOptions& options, int& err);
  // Whether the last Start failed on the output file (not on the process).
  bool FailedOnOutput() const { return failedOnOutput_; }
  // Whether its captured streams are still open (it has not ended).
  bool Talking() const;
  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }
  // Takes what the runs wrote so far, waiting up to timeoutMs for the first bytes or an end.
  static void Pump(const std::vector<TChildProcess*>& children, int timeoutMs);
  // Passes one interruption on, as Ctrl+C would.
  void Interrupt();
  // Reads the rest of its output and waits for its end.
  TEnd Wait();

  struct TSystem;  // what the system keeps of a run

 private:
  std::unique_ptr<TSystem> system_;
  std::string out_, err_;
  bool failedOnOutput_ = false;
};

// This process's environment as NAME=VALUE entries.
std::vector<std::string> ProcessEnvironment();
// The full path of the running program.
std::string ExecutablePath();
