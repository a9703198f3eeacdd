// SPDX-License-Identifier: MIT
// libFuzzer over model files: any text read as one is either a model or
// refused whole, each fault at its place in the file and said briefly; a
// model written out as a model file reads back to the same text, and it
// decodes every register's lowest and highest word as the model does.
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/ModelFile.h>
#include <phyreg/Quote.h>
#include <phyreg/Record.h>
#include <phyreg/Source.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace phyreg;

void check(bool condition) {
    if (!condition) std::abort();
}

// Said briefly, with no control byte and nothing that is not UTF-8.
bool brief(const std::string& message) {
    return message.size() < 1024 && printable(message);
}

std::shared_ptr<const Model> read(std::string text, const char* name) {
    TextSource source(std::move(text), name);
    return readModel(source);
}

// Every register's lowest and highest word decoded by both models: the
// same texts.
void checkDecodes(const Model& a, const Model& b) {
    check(a.registers().size() == b.registers().size());
    Decoder one(a), other(b);
    for (std::size_t i = 0; i < a.registers().size(); ++i) {
        const Description &d = *a.registers()[i], &e = *b.registers()[i];
        check(d.name == e.name && d.width == e.width);
        for (const std::uint32_t word : {0u, d.width >= 32 ? ~0u : (1u << d.width) - 1}) {
            const Record r = one.decode(d, word), s = other.decode(e, word);
            check(r.fields.size() == s.fields.size() && r.computed.size() == s.computed.size());
            for (std::size_t f = 0; f < r.fields.size(); ++f) check(r.fields[f].text() == s.fields[f].text());
            for (std::size_t c = 0; c < r.computed.size(); ++c) check(r.computed[c].text == s.computed[c].text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::shared_ptr<const Model> model;
    try {
        model = read(std::string(reinterpret_cast<const char*>(bytes), size), "fuzz.yaml");
    } catch (const ModelRefused& e) {
        check(e.count >= e.faults.size() && !e.faults.empty() && e.faults.size() <= keptFaults);
        check(e.file == "fuzz.yaml" && brief(e.what()));
        for (const std::string& fault : e.faults) check(fault.starts_with("fuzz.yaml:") && brief(fault));
        return 0;
    }
    // Read back from its export: the same model, and the same text again.
    const std::string text = modelFile(*model);
    std::shared_ptr<const Model> back;
    try {
        back = read(text, "export.yaml");
    } catch (const Refused&) {
        std::abort();  // an export the library cannot read back
    }
    check(back->name() == model->name() && modelFile(*back) == text);
    checkDecodes(*model, *back);
    return 0;
}
