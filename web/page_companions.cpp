/*
 * Runs the design and standard programs with their batch files and output text collected in
 * memory. Both runs fill a CompanionRun, whose file list is lent to a PageOutputFiles until the
 * program returns. A design can also write progress to a stream, whose buffer gathers the text and
 * hands it to the callback at a flush.
 */
#include "web/page_companions.h"

#include <sstream>
#include <streambuf>

#include "design/design_run.h"
#include "standard/standard_run.h"

namespace lotvista::web {
namespace {

class PageOutputFiles : public OutputFiles {
 public:
  explicit PageOutputFiles(NamedFiles& kept) : kept_(kept) {}
  // Nothing stood in memory before, so there is nothing to remove.
  bool write(const NamedFiles& files, std::string&, const std::vector<std::string>&,
             std::vector<std::string>*) override {
    kept_.insert(kept_.end(), files.begin(), files.end());
    return true;
  }

 private:
  NamedFiles& kept_;
};

// A stream whose text goes to the callback at every flush.
class CallbackBuffer : public std::streambuf {
 public:
  explicit CallbackBuffer(const std::function<void(const std::string&)>& callback) : callback_(callback) {}

 protected:
  int_type overflow(int_type c) override {
    // The buffer sets up no put area, so single characters arrive here one by one.
    if (c != traits_type::eof()) text_ += static_cast<char>(c);
    // Returning eof would tell the stream that the write failed, so not_eof replaces it.
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    if (!text_.empty()) callback_(text_);
    text_.clear();
    return 0;
  }

 private:
  const std::function<void(const std::string&)>& callback_;
  std::string text_;
};

}  // namespace

CompanionRun run_design_on(const std::vector<std::string>& arguments,
                           const std::function<void(const std::string&)>& progress) {
  CompanionRun run;
  PageOutputFiles files(run.files);
  std::ostringstream out, err;
  CallbackBuffer progress_buffer(progress);
  std::ostream progress_stream(&progress_buffer);
  // Calling an empty std::function throws, so without a callback the design gets no stream at all.
  run.status = design::run_design(arguments, out, err, progress ? &progress_stream : nullptr, files);
  run.out = out.str();
  run.err = err.str();
  return run;
}

CompanionRun run_standard_on(const std::vector<std::string>& arguments) {
  CompanionRun run;
  PageOutputFiles files(run.files);
  std::ostringstream out, err;
  run.status = standard::run_standard(arguments, out, err, files);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace lotvista::web
