// SPDX-License-Identifier: MIT
#include <phyreg/DumpDecoder.h>

#include <phyreg/Error.h>
#include <phyreg/Quote.h>

#include <Qim/Exception.h>

namespace phyreg {

DumpDecoder::DumpDecoder(Source& source, const DumpOptions& options, std::shared_ptr<const Model> model,
                         Models* models)
    : reader_(source, options), model_(std::move(model)), models_(models) {}

DumpDecoder::~DumpDecoder() = default;

void DumpDecoder::choose() {
    std::optional<Identity> identity;
    const bool claims = models_ ? models_->claimsAny() : modelsClaimAny();
    if (claims) {
        std::optional<std::uint16_t> high, low;
        for (DumpLine line; (!high || !low) && held_.size() < lookahead && reader_.next(line);) {
            if (!line.refused() && !line.device && line.page == 0 && line.word <= 0xffff) {
                if (line.offset == 2 && !high) high = static_cast<std::uint16_t>(line.word);
                if (line.offset == 3 && !low) low = static_cast<std::uint16_t>(line.word);
            }
            held_.push_back({line, std::string(line.text)});
        }
        if (high && low) identity = Identity{std::uint32_t{*high} << 16 | *low};
    }
    model_ = models_ ? models_->choose(identity).model : modelFor(identity);
}

bool DumpDecoder::next(DumpLine& line, Record& record, std::string& refusal) {
    if (!decoder_) {
        if (model_ == nullptr) choose();
        decoder_.emplace(*model_);
    }
    if (!held_.empty()) {
        out_ = std::move(held_.front());
        held_.pop_front();
        line = out_.line;
        line.text = out_.text;
    } else if (!reader_.next(line)) {
        return false;
    }
    refusal = line.refusal;
    if (!refusal.empty()) return true;
    try {
        decoder_->decode(record, line.place(), line.word);
    } catch (const Refused& e) {
        refusal = e.what();
    } catch (const Qim::Exception& e) {  // the library's refusal
        refusal = libraryMessage(e.message().view(), {line.text});
    }
    return true;
}

}  // namespace phyreg
