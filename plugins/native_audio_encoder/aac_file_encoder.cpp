/*
 * Reads raw PCM samples from a capture file, converts them from 16-bit integers to planar floats,
 * encodes them as AAC and muxes the packets into an MP4 container. Each step feeds the next: fread
 * fills a sample buffer, the resampler fills one reused frame, and the job's encode method pushes
 * that frame through the codec into the muxer. The job owns the FFmpeg objects, so a failing step
 * can simply return its error text and leave the cleanup to the destructor.
 */
#include "plugins/native_audio_encoder/aac_file_encoder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "plugins/native_audio_encoder/encoder_libraries.h"

namespace tessarel::plugins {
namespace {

constexpr int kAacSampleRate = 16000;
constexpr long kAacWavHeaderSize = 44;

std::string aacErrorText(const std::string& step, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return step + ": " + text;
}

struct AacFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Everything one encode holds, released in reverse order whatever step failed.
struct AacEncodeJob {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::string unfinishedFile;  // the temporary output, removed unless it was put in place

  ~AacEncodeJob() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    // avformat_free_context does not close the output, so pb goes first. After a successful encode
    // pb is already null and this close is skipped.
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!unfinishedFile.empty()) std::filesystem::remove(unfinishedFile, ignored);
  }

  // Sends one frame (null flushes) and writes every packet the encoder has ready.
  int encode(AVFrame* input) {
    int status = avcodec_send_frame(codec, input);
    if (status < 0) return status;
    while ((status = avcodec_receive_packet(codec, packet)) >= 0) {
      // Timestamps leave the codec in units of 1/16000 s, but avformat_write_header may have given
      // the stream another time base, so the stream's value is read here and not assumed.
      av_packet_rescale_ts(packet, codec->time_base, format->streams[0]->time_base);
      packet->stream_index = 0;
      // The muxer takes over the packet's data and leaves it blank, which lets the loop reuse the
      // same packet.
      status = av_interleaved_write_frame(format, packet);
      if (status < 0) return status;
    }
    // EAGAIN means the encoder wants more input and EOF that a flush has drained it; both are
    // normal ends of the loop.
    return status == AVERROR(EAGAIN) || status == AVERROR_EOF ? 0 : status;
  }
};

}  // namespace

std::string prepareEncoder() { return encoderLibraries().failure; }

std::string encodeWavToM4a(const std::string& wavPath, const std::string& m4aPath, int bitRate) {
  // Comes before any FFmpeg call, since those calls go through the function table that this fills.
  if (std::string failure = prepareEncoder(); !failure.empty()) return failure;
  std::unique_ptr<std::FILE, AacFileCloser> input(std::fopen(wavPath.c_str(), "rb"));
  if (!input) return "No capture file at " + wavPath;
  if (std::fseek(input.get(), kAacWavHeaderSize, SEEK_SET) != 0) return "The capture file has no header: " + wavPath;

  const std::string partPath = m4aPath + ".part";
  AacEncodeJob job;
  // The muxer is named outright because the ".part" ending gives FFmpeg no format to guess from.
  int status = avformat_alloc_output_context2(&job.format, nullptr, "mp4", partPath.c_str());
  if (status < 0) return aacErrorText("mp4 muxer", status);
  const AVCodec* aac = avcodec_find_encoder_by_name("aac");
  if (!aac) return "The aac encoder is missing";
  job.codec = avcodec_alloc_context3(aac);
  job.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  job.codec->sample_rate = kAacSampleRate;
  job.codec->bit_rate = bitRate;
  job.codec->profile = FF_PROFILE_AAC_LOW;
  job.codec->time_base = AVRational{1, kAacSampleRate};
  av_channel_layout_default(&job.codec->ch_layout, 1);
  // MP4 keeps the codec configuration in its header and not in the packets. The flag has to be set
  // before avcodec_open2.
  if (job.format->oformat->flags & AVFMT_GLOBALHEADER) job.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((status = avcodec_open2(job.codec, aac, nullptr)) < 0) return aacErrorText("aac encoder", status);

  AVStream* stream = avformat_new_stream(job.format, nullptr);
  if (!stream) return "The mp4 stream could not be made";
  stream->time_base = job.codec->time_base;
  // Copied after the codec is opened, because opening it produces the configuration data the
  // header needs.
  if ((status = avcodec_parameters_from_context(stream->codecpar, job.codec)) < 0) {
    return aacErrorText("stream parameters", status);
  }

  AVChannelLayout mono;
  av_channel_layout_default(&mono, 1);
  // Rate and layout are equal on both sides, so only the sample format changes and each call
  // returns as many samples as it got.
  status = swr_alloc_set_opts2(&job.resampler, &mono, AV_SAMPLE_FMT_FLTP, kAacSampleRate, &mono, AV_SAMPLE_FMT_S16,
                               kAacSampleRate, 0, nullptr);
  if (status < 0 || (status = swr_init(job.resampler)) < 0) return aacErrorText("resampler", status);

  job.frame = av_frame_alloc();
  job.packet = av_packet_alloc();
  // A codec without a fixed frame size reports 0, hence the fallback.
  const int frameSize = job.codec->frame_size > 0 ? job.codec->frame_size : 1024;
  job.frame->nb_samples = frameSize;
  job.frame->format = AV_SAMPLE_FMT_FLTP;
  job.frame->sample_rate = kAacSampleRate;
  av_channel_layout_copy(&job.frame->ch_layout, &job.codec->ch_layout);
  if ((status = av_frame_get_buffer(job.frame, 0)) < 0) return aacErrorText("frame", status);

  if ((status = avio_open(&job.format->pb, partPath.c_str(), AVIO_FLAG_WRITE)) < 0) {
    return aacErrorText("open " + partPath, status);
  }
  // Set only after the open succeeded; from here on, any early return deletes the partial file.
  job.unfinishedFile = partPath;
  if ((status = avformat_write_header(job.format, nullptr)) < 0) return aacErrorText("mp4 header", status);

  std::vector<std::int16_t> samples(static_cast<std::size_t>(frameSize));
  std::int64_t pts = 0;
  for (;;) {
    const std::size_t read = std::fread(samples.data(), sizeof(std::int16_t), samples.size(), input.get());
    if (read == 0) break;
    // The encoder may still hold a reference to the previous frame's buffer; this gives the frame
    // a fresh one in that case, so queued audio is not overwritten.
    if ((status = av_frame_make_writable(job.frame)) < 0) return aacErrorText("frame", status);
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples.data());
    const int converted = swr_convert(job.resampler, job.frame->data, frameSize, &in, static_cast<int>(read));
    if (converted < 0) return aacErrorText("resampler", converted);
    job.frame->nb_samples = converted;
    // With 1024-sample frames, 2500 samples go out as 1024, 1024 and 452, stamped 0, 1024 and
    // 2048.
    job.frame->pts = pts;
    pts += converted;
    if ((status = job.encode(job.frame)) < 0) return aacErrorText("aac encode", status);
    // A short read is the end of the file. Only the last frame may be shorter than the codec's
    // frame size, so nothing may follow it.
    if (read < samples.size()) break;
  }
  // The null frame drains packets the encoder still holds back; they must be written before the
  // trailer, which completes the MP4's index.
  if ((status = job.encode(nullptr)) < 0 || (status = av_write_trailer(job.format)) < 0) {
    return aacErrorText("aac flush", status);
  }
  // Closed explicitly so that an error in writing the last buffered bytes is noticed before the
  // rename.
  if ((status = avio_closep(&job.format->pb)) < 0) return aacErrorText("write " + partPath, status);
  std::error_code error;
  std::filesystem::rename(partPath, m4aPath, error);
  if (error) return "The M4A could not be put in place: " + m4aPath;
  // Cleared only after the rename, so a failed rename still removes the partial file.
  job.unfinishedFile.clear();
  return {};
}

}  // namespace tessarel::plugins
