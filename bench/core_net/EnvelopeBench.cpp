// The envelope's costs against their baselines, measured in the same run:
// scrambling against zlib's crc32 over the same bytes (goal: 64 KB at most
// 2.5 times), one whole request envelope for a typical 1 KB parameter set, and
// reading a 100 KB reply against QJsonDocument::fromJson alone (goal: at most
// 1.5 times; the reply is converted to values only as read, and the whole
// conversion is measured beside it). Each benchmark reports "ratio" = our
// time / baseline time.
#include "core/net/NetOperation.h"
#include "core/net/Scrambler.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <chrono>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

QByteArray jsonLikeText(qsizetype n)
{
    const QByteArray piece = R"({"woId":1001,"nickname":"豆豆","content":"今天带狗狗去公园玩了","tags":[1,2,3]},)";
    QByteArray out;
    while (out.size() < n)
        out += piece;
    out.truncate(n);
    return out;
}

// Runs `ours` and `base` alternately, `reps` times each per iteration, and
// reports our time per call with the ratio to the baseline.
template <class Ours, class Base>
void compare(benchmark::State& state, int reps, Ours ours, Base base)
{
    double oursNs = 0;
    double baseNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < reps; ++i)
            ours();
        auto t1 = Clock::now();
        for (int i = 0; i < reps; ++i)
            base();
        auto t2 = Clock::now();
        const double o = std::chrono::duration<double, std::nano>(t1 - t0).count();
        oursNs += o;
        baseNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(o / reps / 1e9);
    }
    state.counters["baseline_ns"] = baseNs / double(state.iterations()) / reps;
    state.counters["ratio"] = baseNs > 0 ? oursNs / baseNs : 0;
}

void BM_ScrambleVsCrc32(benchmark::State& state)
{
    const QByteArray text = jsonLikeText(state.range(0));
    const QByteArray key = "pebbletorn";
    compare(
        state, 20,
        [&] { benchmark::DoNotOptimize(VBUtility::encryptBytes(text, key, 90)); },
        [&] {
            benchmark::DoNotOptimize(
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
        });
    state.SetBytesProcessed(state.iterations() * 20 * text.size());
}
BENCHMARK(BM_ScrambleVsCrc32)->Arg(1024)->Arg(64 * 1024)->UseManualTime();

QVariantMap typicalParameters()
{
    // About 1 KB of business parameters, as a publish or profile call sends.
    QVariantMap p;
    p.insert("woId", 1001);
    p.insert("tId", 2002);
    p.insert("content", QString::fromUtf8(jsonLikeText(600)));
    p.insert("tags", QVariantList{1, 2, 3, 4, 5});
    p.insert("lat", 39.915);
    p.insert("lng", 116.404);
    p.insert("nickname", QStringLiteral("豆豆"));
    p.insert("share", QVariantMap{{"sina", 1}, {"qq", 0}, {"weixin", 1}});
    p.insert("address", QStringLiteral("北京市东城区东长安街"));
    for (int i = 0; i < 10; ++i)
        p.insert(QStringLiteral("extra%1").arg(i), QStringLiteral("value-%1-xxxxxxxxxxxxxxxx").arg(i));
    return p;
}

void BM_WholeEnvelope(benchmark::State& state)
{
    DataCenter::singleton().setBaseUrlString(QStringLiteral("http://127.0.0.1:9"));
    const QVariantMap params = typicalParameters();
    const QByteArray baselineText = QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact);
    state.counters["param_bytes"] = double(baselineText.size());
    compare(
        state, 10,
        [&] {
            auto op = NetOperation::operationWithPath(QStringLiteral("topic/addTopic"), params, {}, {});
            benchmark::DoNotOptimize(op->requestBody().size());
        },
        // Baseline: writing the same parameters as compact JSON with Qt alone.
        [&] { benchmark::DoNotOptimize(QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact)); });
}
BENCHMARK(BM_WholeEnvelope)->UseManualTime();

QByteArray hundredKilobyteReply()
{
    QByteArray items;
    int i = 0;
    while (items.size() < 100 * 1024) {
        if (i)
            items += ',';
        items += QStringLiteral(R"({"id":%1,"woId":%2,"name":"豆豆%1","url":"http://pic.bobowo.cn/a/%1.jpg","praise":%3,"createTime":1386000000000,"content":"今天带狗狗去公园玩了","tags":["猫","狗"]})")
                     .arg(i).arg(1000 + i).arg(i % 17).toUtf8();
        ++i;
    }
    return QByteArray(20, 'P') + R"({"bstatus":{"code":0,"desc":""},"data":{"list":[)" + items + "]}}";
}

void BM_ReplyParseVsFromJson(benchmark::State& state)
{
    const QByteArray body = hundredKilobyteReply();
    const QByteArray json = body.mid(20);
    state.counters["reply_bytes"] = double(body.size());
    compare(
        state, 3,
        [&] {
            const auto parsed = NetOperation::deserializeAsDictionary(body);
            benchmark::DoNotOptimize(NetOperation::resultCode(parsed.reply));
        },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(json).isObject()); });
}
BENCHMARK(BM_ReplyParseVsFromJson)->UseManualTime();

// No goal: what a callback that takes the reply as a QVariant pays, the
// whole reply turned into a value tree.
void BM_ReplyWholeTreeVsFromJson(benchmark::State& state)
{
    const QByteArray body = hundredKilobyteReply();
    const QByteArray json = body.mid(20);
    compare(
        state, 3,
        [&] {
            const auto parsed = NetOperation::deserializeAsDictionary(body);
            benchmark::DoNotOptimize(parsed.reply.toVariant().toMap().size());
        },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(json).isObject()); });
}
BENCHMARK(BM_ReplyWholeTreeVsFromJson)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
