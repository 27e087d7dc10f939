/*
 * Builds a QuickTime movie in memory with FFmpeg's muxer. MovieWriter opens the output, declares
 * the streams, writes the header, then the pictures, then the sound, and last the trailer. The
 * pictures are painted from colours or drawn from SVG art, compressed as JPEG and handed to the
 * muxer directly, while the sound passes through FFmpeg's PCM encoder. The number of pictures
 * written sets the length of the sound, so the video must come first. The first step that fails
 * leaves its message and ends the run with no bytes.
 */
#include "resgen/MovieEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "resgen/ImageEncoding.h"
#include "resgen/SoundSynth.h"
#include "resgen/SvgArt.h"

namespace resgen {

namespace {

constexpr int kAudioRate = 22050;
// Samples handed to the encoder at a time; the last piece of a track may be shorter.
constexpr int kAudioFrameSamples = 1024;
// Share of full scale for the plain tone: its peak is 32767 * 0.3, about 9830.
constexpr double kToneLevel = 0.3;
constexpr int kIoBufferSize = 4096;

// A seekable file in memory: the QuickTime muxer goes back to write sizes.
struct MemoryOutput {
  std::vector<std::uint8_t> bytes;
  std::int64_t position = 0;
};

// Writes at the current position, overwriting bytes already there and growing the file only past
// its end. With 100 bytes held and the position at 96, a write of 8 replaces four bytes and grows
// the file to 104.
int writeOutput(void* opaque, std::uint8_t* data, int size) {
  auto* out = static_cast<MemoryOutput*>(opaque);
  const auto end = static_cast<std::size_t>(out->position + size);
  if (end > out->bytes.size()) out->bytes.resize(end);
  std::memcpy(out->bytes.data() + out->position, data, static_cast<std::size_t>(size));
  out->position += size;
  return size;
}

std::int64_t seekOutput(void* opaque, std::int64_t offset, int whence) {
  auto* out = static_cast<MemoryOutput*>(opaque);
  const auto size = static_cast<std::int64_t>(out->bytes.size());
  // AVSEEK_FORCE is only a hint that may be combined with the mode, so it is masked off before the
  // comparison.
  switch (whence & ~AVSEEK_FORCE) {
    // A question about the size, which must not move the position.
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      out->position = offset;
      break;
    case SEEK_CUR:
      out->position += offset;
      break;
    case SEEK_END:
      out->position = size + offset;
      break;
    default:
      return -1;
  }
  return out->position;
}

struct FormatDeleter {
  void operator()(AVFormatContext* f) const {
    // avformat_free_context does not free an output context the program made itself, so that goes
    // first. The buffer is freed through pb because FFmpeg may have replaced the one first handed
    // over.
    if (f->pb != nullptr) {
      av_freep(&f->pb->buffer);
      avio_context_free(&f->pb);
    }
    avformat_free_context(f);
  }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// One encoder with its stream in the file.
struct EncodedStream {
  // Stays null for the video, whose packets are made without an FFmpeg encoder.
  CodecPtr codec;
  // Owned by the format context and freed with it.
  AVStream* stream = nullptr;
};

// A picture of the art file at the frame's size, opaque: pixels the art
// leaves transparent are black.
bool renderArtFrame(SvgArt& art, const std::string& id, int width, int height,
                    std::vector<std::uint8_t>& rgb, std::string& error) {
  // The art is drawn through the texture page interface, so the frame is described as a page
  // holding one quad that fills it, with art and quad the same size.
  TextureEntry page;
  page.width = width;
  page.height = height;
  QuadEntry quad;
  quad.width = quad.artWidth = width;
  quad.height = quad.artHeight = height;
  quad.art = id;
  page.quads.push_back(quad);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  const bool drawn = art.drawQuads(cr, page);
  cairo_destroy(cr);
  // Cairo wants a flush before its pixels are read directly.
  cairo_surface_flush(surface);
  if (!drawn) {
    error = art.error();
  } else {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so they are stepped by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < width; ++x) {
        std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        // An RGB24 pixel is a 32-bit word in the machine's own byte order with red in bits 16 to
        // 23, so shifting gives the right channels on either byte order.
        out[0] = static_cast<std::uint8_t>(row[x] >> 16);
        out[1] = static_cast<std::uint8_t>(row[x] >> 8);
        out[2] = static_cast<std::uint8_t>(row[x]);
      }
    }
  }
  // Reached whether or not the drawing worked, so the surface is released on both paths.
  cairo_surface_destroy(surface);
  return drawn;
}

// A frame of two colours: the left half one, the right half the other.
std::vector<std::uint8_t> paintHalves(const MovieFrames& run, int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For a width of 96, columns 0 to 47 are left and 48 to 95 are right.
      const RgbColour& c = x < width / 2 ? run.left : run.right;
      std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
  return rgb;
}

// Writes one movie and is then spent, since run() moves the bytes out. It keeps references to the
// entry and the error text, which must outlive it, and hands FFmpeg the address of output_, so it
// must not be moved or copied once the output is open.
class MovieWriter {
public:
  MovieWriter(const MovieEntry& movie, std::string& error) : movie_(movie), error_(error) {}

  std::vector<std::uint8_t> run() {
    // The order matters: both streams must exist before the header is written, writeVideo counts
    // the frames writeAudio needs, and the trailer comes last. A silent movie gets no sound stream
    // at all.
    if (!openOutput() || !addVideo() || (hasSound() && !addAudio()) || !writeHeader() ||
        !writeVideo() || (hasSound() && !writeAudio()) || !finish()) {
      return {};
    }
    return std::move(output_.bytes);
  }

private:
  // Notes count even when the tone is 0.
  bool hasSound() const { return movie_.tone > 0 || !movie_.notes.empty(); }

  // Answers false so that a step can record its message and give up in one return.
  bool fail(const std::string& what) {
    error_ = what;
    return false;
  }

  bool openOutput() {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mov", nullptr) < 0) {
      return fail("FFmpeg has no QuickTime muxer");
    }
    // Taken over at once, so the later early returns free it.
    format_.reset(format);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    // The 1 opens the context for writing; there is no read callback. The seek callback lets the
    // muxer go back over what it wrote.
    format->pb =
        avio_alloc_context(buffer, kIoBufferSize, 1, &output_, nullptr, writeOutput, seekOutput);
    format->flags |= AVFMT_FLAG_BITEXACT;
    return format->pb != nullptr || fail("out of memory");
  }

  // Expects the caller to have allocated the codec context and set its format. The flags must be
  // set before avcodec_open2, and the stream's parameters are copied after it, when the encoder
  // has filled in its own.
  bool openEncoder(EncodedStream& encoded, AVCodecID id) {
    // Some containers keep the codec's setup data in the file header instead of in the packets;
    // the encoder must be told so.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) {
      encoded.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    encoded.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    encoded.codec->thread_count = 1;
    const AVCodec* codec = avcodec_find_encoder(id);
    encoded.stream = avformat_new_stream(format_.get(), nullptr);
    if (encoded.stream == nullptr || avcodec_open2(encoded.codec.get(), codec, nullptr) < 0 ||
        avcodec_parameters_from_context(encoded.stream->codecpar, encoded.codec.get()) < 0) {
      return fail(std::string("cannot open the ") + avcodec_get_name(id) + " encoder");
    }
    encoded.stream->time_base = encoded.codec->time_base;
    return true;
  }

  // Each picture a JPEG file of its own ("jpeg" samples), which the game
  // decodes with the picture decoder it already holds.
  bool addVideo() {
    video_.stream = avformat_new_stream(format_.get(), nullptr);
    if (video_.stream == nullptr) return fail("out of memory");
    // With no encoder to copy from, the stream's parameters are filled in by hand.
    AVCodecParameters* parameters = video_.stream->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_MJPEG;
    parameters->width = movie_.width;
    parameters->height = movie_.height;
    video_.stream->time_base = AVRational{1, movie_.fps};
    video_.stream->avg_frame_rate = AVRational{movie_.fps, 1};
    return true;
  }

  bool addAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (codec == nullptr) return fail("FFmpeg has no PCM encoder");
    audio_.codec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = audio_.codec.get();
    c->sample_rate = kAudioRate;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&c->ch_layout, 1);
    // One tick is one sample, so audio timestamps are plain sample numbers.
    c->time_base = AVRational{1, kAudioRate};
    return openEncoder(audio_, AV_CODEC_ID_PCM_S16LE);
  }

  bool writeHeader() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "fflags", "+bitexact", 0);
    const int result = avformat_write_header(format_.get(), &options);
    // The muxer leaves options it did not use in the dictionary, so it is freed whether or not the
    // header was written.
    av_dict_free(&options);
    return result >= 0 || fail("cannot write the movie header");
  }

  bool writeVideo() {
    SvgArt art;
    // Loaded once and used for all runs; a movie of colours leaves it unloaded.
    if (!movie_.art.empty() && !art.load(movie_.art)) return fail(art.error());
    std::vector<std::uint8_t> rgb;
    PacketPtr packet(av_packet_alloc());
    std::int64_t pts = 0;
    for (const MovieFrames& run : movie_.frames) {
      if (!run.art.empty() && !art.hasPicture(run.art)) {
        return fail(movie_.art + " has no picture \"" + run.art + "\"");
      }
      std::string error;
      if (run.art.empty()) {
        rgb = paintHalves(run, movie_.width, movie_.height);
      } else if (!renderArtFrame(art, run.art, movie_.width, movie_.height, rgb, error)) {
        return fail(error);
      }
      // Encoded once per run, and the same bytes are then copied into `count` packets.
      const std::vector<std::uint8_t> jpeg = encodeRgbJpeg(rgb, movie_.width, movie_.height);
      if (jpeg.empty()) return fail("cannot encode a picture");
      // pts runs on across runs: counts of 5 and 3 give frames 0 to 4 and 5 to 7, and videoFrames_
      // becomes 8.
      for (int i = 0; i < run.count; ++i, ++pts) {
        // Writing takes over the packet's data and leaves the packet blank, so each frame needs a
        // new buffer.
        if (av_new_packet(packet.get(), static_cast<int>(jpeg.size())) < 0) {
          return fail("out of memory");
        }
        std::copy(jpeg.begin(), jpeg.end(), packet->data);
        packet->pts = packet->dts = pts;
        packet->duration = 1;
        // Each JPEG decodes without its neighbours, so any frame can be a starting point.
        packet->flags |= AV_PKT_FLAG_KEY;
        packet->stream_index = video_.stream->index;
        // The muxer may have chosen another time base when it wrote the header, so frame numbers
        // are converted to the stream's present one.
        av_packet_rescale_ts(packet.get(), AVRational{1, movie_.fps}, video_.stream->time_base);
        if (av_interleaved_write_frame(format_.get(), packet.get()) < 0) {
          return fail("cannot write a picture");
        }
      }
    }
    videoFrames_ = pts;
    return true;
  }

  // The tone, or the tune over the movie's whole length.
  std::vector<std::int16_t> soundTrack(std::int64_t total) const {
    // Starts as silence, so a tune shorter than the track leaves a quiet tail.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(total));
    if (!movie_.notes.empty()) {
      SoundEntry tune;
      tune.rate = kAudioRate;
      // Rounded down to whole milliseconds: 17640 samples give 800 ms, 918 give 41.
      tune.milliseconds = static_cast<int>(total * 1000 / kAudioRate);
      tune.wave = movie_.wave;
      tune.notes = movie_.notes;
      tune.volume = 40;
      const std::vector<std::int16_t> synthesised = synthesizeSound(tune);
      // Copies no more than the shorter of the two holds, whichever way the rounding falls.
      std::copy_n(synthesised.begin(), std::min(synthesised.size(), samples.size()),
                  samples.begin());
      return samples;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double t = static_cast<double>(i) / kAudioRate;
      samples[i] = static_cast<std::int16_t>(
          std::lround(32767 * kToneLevel * std::sin(2 * std::numbers::pi * movie_.tone * t)));
    }
    return samples;
  }

  bool writeAudio() {
    // Samples lasting as long as the pictures, rounded down: 8 frames at 10 a second give 17640, 1
    // frame at 24 gives 918.
    const std::int64_t total = videoFrames_ * kAudioRate / movie_.fps;
    const std::vector<std::int16_t> track = soundTrack(total);
    FramePtr frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = kAudioRate;
    av_channel_layout_default(&frame->ch_layout, 1);
    for (std::int64_t start = 0; start < total; start += kAudioFrameSamples) {
      // 17640 samples make 17 full pieces and a last one of 232.
      frame->nb_samples =
          static_cast<int>(std::min<std::int64_t>(kAudioFrameSamples, total - start));
      // The buffer's size comes from the format, channel layout and nb_samples, so these must be
      // set before.
      if (av_frame_get_buffer(frame.get(), 0) < 0) return fail("out of memory");
      auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
      std::copy_n(track.begin() + start, frame->nb_samples, samples);
      frame->pts = start;
      if (!encode(audio_, frame.get())) return false;
      // Unreferencing also resets the frame's fields, so they are set again for the next piece.
      av_frame_unref(frame.get());
      frame->format = AV_SAMPLE_FMT_S16;
      frame->sample_rate = kAudioRate;
      av_channel_layout_default(&frame->ch_layout, 1);
    }
    // The null frame makes the encoder give up packets it still holds.
    return encode(audio_, nullptr);
  }

  // Sends a frame (null: the end) and writes every packet that comes out.
  bool encode(EncodedStream& encoded, AVFrame* frame) {
    if (avcodec_send_frame(encoded.codec.get(), frame) < 0)
      return fail("the encoder refused a frame");
    PacketPtr packet(av_packet_alloc());
    // A nonzero answer ends the loop; normally it means that the encoder wants more input or has
    // reached its end.
    while (avcodec_receive_packet(encoded.codec.get(), packet.get()) == 0) {
      av_packet_rescale_ts(packet.get(), encoded.codec->time_base, encoded.stream->time_base);
      packet->stream_index = encoded.stream->index;
      if (av_interleaved_write_frame(format_.get(), packet.get()) < 0)
        return fail("cannot write a packet");
    }
    return true;
  }

  bool finish() {
    if (av_write_trailer(format_.get()) < 0) return fail("cannot finish the movie");
    // Pushes what is still in FFmpeg's buffer into output_, before run() takes the bytes.
    avio_flush(format_->pb);
    return true;
  }

  const MovieEntry& movie_;
  std::string& error_;
  // Declared before format_ and so destroyed after it: the I/O context points here.
  MemoryOutput output_;
  FormatPtr format_;
  EncodedStream video_;
  EncodedStream audio_;
  std::int64_t videoFrames_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeMovie(const MovieEntry& movie, std::string& error) {
  return MovieWriter(movie, error).run();
}

}  // namespace resgen
