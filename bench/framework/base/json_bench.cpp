// JSON text and binary forms on one 10 MB document, with RapidJSON's parser and writer on the
// UTF-8 form of the same document as a yardstick.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/peer_table.h"
#include "bench/support/sequence.h"
#include "framework/base/x_json_value.h"
#include "framework/base/text_conversions.h"

namespace {

// Decimal megabytes: MakeDocument keeps adding rows while the text is shorter than this, so the
// result exceeds it by up to one row plus the closing bracket.
constexpr size_t DocumentBytes = 10 * 1000 * 1000;

using bench::Sequence;

// Rows like a table cache: objects of ints, two-digit decimals, and texts with umlauts (raw
// Windows-1252 bytes) and escapes; no exponents.
std::string MakeDocument()
{
    // The texts are drawn with next(7), which matches these seven entries; the escapes are written
    // as JSON source, so each parser must decode them.
    static const char* const texts[] = {
        "M\xFCller & S\xF6hne", "Stra\xDF" "e 12\\nHinterhaus", "\\\"Sch\xF6n\\\" gesagt",
        "Preis in \\u20AC", "\xC4rger\\tmit \xD6l", "C:\\\\Daten\\\\B\xFC" "ro", "plain text",
    };
    Sequence random;
    std::string text = "[";
    for (int nRow = 1; text.size() < DocumentBytes; ++nRow) {
        // nRow doubles as the id and starts at 1; a comma goes before every row but the first,
        // which keeps the array valid JSON.
        if (nRow > 1)
            text += ',';
        // The cents become a fixed two-decimal number: 1234567 gives 12345.67, and 5 gives 0.05
        // through the %02u; a minus sign is added only when next(8) returns 0.
        const std::uint32_t nCents = random.next(10000000);
        char decimal[32];
        std::snprintf(decimal, sizeof decimal, "%s%u.%02u", random.next(8) == 0 ? "-" : "", nCents / 100,
                      nCents % 100);
        // Each row has an object, an array, ints, a decimal, strings, a boolean and null, so every
        // JSON value kind appears except numbers with exponents.
        text += "{\"id\":" + std::to_string(nRow) + ",\"stamp\":" + std::to_string(random.next(2000000000)) +
                ",\"price\":" + decimal + ",\"name\":\"" + texts[random.next(7)] + "\",\"street\":\"" +
                texts[random.next(7)] + "\",\"active\":" + (random.next(2) != 0 ? "true" : "false") +
                ",\"note\":null,\"lines\":[" + std::to_string(random.next(1000)) + "," +
                std::to_string(random.next(1000)) + ",{\"qty\":" + std::to_string(random.next(50)) +
                ",\"text\":\"" + texts[random.next(7)] + "\"}]}";
    }
    return text + "]";
}

// Both text forms and both parsed trees come from one build, so the text benchmarks and the
// tree-walking benchmarks all see identical content.
struct Document {
    CString strAnsi;
    CString strUtf8;
    XJsonValue tree;
    rapidjson::Document rapid;
};

// Built on first use and kept to the end of the process.
const Document& TheDocument()
{
    // The lambda runs once, on the first call from any benchmark. The pointer is never deleted, so
    // the document outlives every benchmark. A parse failure in either parser aborts the process
    // before anything is timed.
    static const Document* pDocument = [] {
        auto* pDoc = new Document;
        pDoc->strAnsi = CString(MakeDocument().c_str());
        // The UTF-8 form is the input for ParseUtf8 and for RapidJSON.
        pDoc->strUtf8 = AnsiToUtf8(pDoc->strAnsi);
        if (!pDoc->tree.Parse(pDoc->strAnsi) || pDoc->rapid.Parse(pDoc->strUtf8.GetString()).HasParseError())
            std::abort();
        return pDoc;
    }();
    return *pDocument;
}

void Count(benchmark::State& state, size_t nBytes)
{
    // Bytes per pass times the number of passes, so the report shows throughput; for example, 20
    // passes over 10 MB count 200 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(nBytes));
}

void BM_Parse(benchmark::State& state)
{
    const Document& doc = TheDocument();
    for (auto _ : state) {
        // A fresh value on each pass, so every parse builds its tree from empty and the tree's
        // destruction is timed too.
        XJsonValue value;
        benchmark::DoNotOptimize(value.Parse(doc.strAnsi));
    }
    Count(state, static_cast<size_t>(doc.strAnsi.GetLength()));
}

void BM_ParseUtf8(benchmark::State& state)
{
    const Document& doc = TheDocument();
    for (auto _ : state) {
        XJsonValue value;
        benchmark::DoNotOptimize(value.ParseUtf8(doc.strUtf8));
    }
    Count(state, static_cast<size_t>(doc.strUtf8.GetLength()));
}

void BM_ToJson(benchmark::State& state)
{
    const Document& doc = TheDocument();
    // Taken from the last pass's output and counted once after the loop, since the const tree is
    // written the same way each time.
    size_t nBytes = 0;
    for (auto _ : state) {
        const CString strText = doc.tree.ToJson();
        nBytes = static_cast<size_t>(strText.GetLength());
        benchmark::DoNotOptimize(strText.GetString());
    }
    Count(state, nBytes);
}

void BM_RapidJsonParse(benchmark::State& state)
{
    const Document& doc = TheDocument();
    for (auto _ : state) {
        // Parsed from the UTF-8 form, the same input BM_ParseUtf8 reads.
        rapidjson::Document rapid;
        benchmark::DoNotOptimize(rapid.Parse(doc.strUtf8.GetString()).HasParseError());
    }
    Count(state, static_cast<size_t>(doc.strUtf8.GetLength()));
}

void BM_RapidJsonWrite(benchmark::State& state)
{
    const Document& doc = TheDocument();
    size_t nBytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // Writes the tree RapidJSON built in TheDocument, just as BM_ToJson writes XJsonValue's
        // tree.
        doc.rapid.Accept(writer);
        nBytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    Count(state, nBytes);
}

void BM_WriteBinary(benchmark::State& state)
{
    const Document& doc = TheDocument();
    size_t nBytes = 0;
    for (auto _ : state) {
        ByteArray out;
        doc.tree.WriteBinary(out);
        nBytes = static_cast<size_t>(out.GetCount());
        benchmark::DoNotOptimize(out.GetData());
    }
    Count(state, nBytes);
}

void BM_ReadBinary(benchmark::State& state)
{
    const Document& doc = TheDocument();
    ByteArray bytes;
    // Written once before the loop, so only reading is timed.
    doc.tree.WriteBinary(bytes);
    for (auto _ : state) {
        XJsonValue value;
        // A new cursor on each pass starts at the first byte, and the end pointer bounds the read.
        const BYTE* cursor = bytes.GetData();
        benchmark::DoNotOptimize(value.ReadBinary(cursor, bytes.GetData() + bytes.GetCount()));
    }
    Count(state, static_cast<size_t>(bytes.GetCount()));
}

// Reading the binary form is measured against writing it: both walk the same tree, and reading
// should cost little more than the allocations of the nodes.
[[maybe_unused]] const bool g_bPeersRegistered =
    bench::ComparePeers("Parse", "BM_Parse", "BM_RapidJsonParse", 1.5) &&
    bench::ComparePeers("ParseUtf8", "BM_ParseUtf8", "BM_RapidJsonParse", 2.0) &&
    bench::ComparePeers("ToJson", "BM_ToJson", "BM_RapidJsonWrite", 0) &&
    bench::ComparePeers("ReadBinary", "BM_ReadBinary", "BM_WriteBinary", 2.0);

} // namespace

// One pass over 10 MB is swayed by first allocations and other load; two seconds of repeats are
// steadier.
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseUtf8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ToJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RapidJsonWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond)->MinTime(2.0);
