/*
 * Turns a movie into RGBA pictures and 16-bit sound chunks in file order. open has to succeed
 * first: it opens the container from a file or through CurlMovieStream, then sets up a decoder for
 * the video and, where possible, one for the sound. After that, next alternates between receive,
 * which converts a frame a decoder has ready, and feed, which hands over one more packet, until
 * the decoders are flushed and empty. One frame and one packet serve both streams, so each is
 * released after use.
 */
#include "FFmpegMovieCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace {

constexpr const char* kFileProtocols = "file";
// A network movie is read through the stream's own transfer: FFmpeg opens
// nothing itself (no protocol has this name).
constexpr const char* kNoProtocols = "none";
// The buffer FFmpeg reads a network movie through.
constexpr int kStreamBufferBytes = 64 * 1024;

std::string describeError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// A missing timestamp counts as 0. Otherwise the stream's own unit is applied: 180000 in a base of
// 1/90000 is 2.0 seconds.
double seconds(int64_t timestamp, AVRational base) {
  return timestamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(timestamp) * av_q2d(base);
}

}  // namespace

// Each of these calls accepts null, so an object whose open failed half way, or never ran, is
// released the same way.
FFmpegMovieCodec::~FFmpegMovieCodec() {
  sws_freeContext(scaler_);
  swr_free(&resampler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  // Closed before the reading context below, and before the stream_ member goes, because the
  // container reads through both.
  avformat_close_input(&format_);
  // The stream's reading context is the caller's to free.
  if (streamIO_ != nullptr) {
    // FFmpeg may have swapped the buffer for another, so it is freed through the context's pointer
    // and not one kept from openStream.
    av_freep(&streamIO_->buffer);
    avio_context_free(&streamIO_);
  }
}

// FFmpeg polls this while it blocks; 1 makes it give up the operation. Without an interrupt
// function the answer is 0.
int FFmpegMovieCodec::interruptCallback(void* opaque) {
  const auto* decoder = static_cast<const FFmpegMovieCodec*>(opaque);
  return decoder->interrupt_ && decoder->interrupt_() ? 1 : 0;
}

bool FFmpegMovieCodec::open(const std::string& url, const MovieNetworkPolicy& network,
                            std::function<bool()> interrupt, std::string& error) {
  // FFmpeg's own messages would go to standard error; a failure is reported
  // through `error` instead.
  av_log_set_level(AV_LOG_QUIET);
  // Stored before anything is opened, since openStream passes it on to the stream and
  // interruptCallback reads it.
  interrupt_ = std::move(interrupt);
  format_ = avformat_alloc_context();
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (format_ == nullptr || frame_ == nullptr || packet_ == nullptr) {
    error = "out of memory";
    return false;
  }
  // Set before the open, so that opening and probing can be interrupted as well as later reads.
  // FFmpeg keeps the pointer to this object.
  format_->interrupt_callback = AVIOInterruptCB{&FFmpegMovieCodec::interruptCallback, this};
  if (isNetworkMovieURL(url) && !openStream(url, network, error)) return false;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", stream_ ? kNoProtocols : kFileProtocols, 0);
  // On failure FFmpeg frees the context and sets format_ to null, so the destructor finds nothing
  // to close.
  const int opened = avformat_open_input(&format_, url.c_str(), nullptr, &options);
  // FFmpeg hands back the options it did not use, so the dictionary is freed on success and
  // failure alike.
  av_dict_free(&options);
  if (opened < 0) {
    error = readFailure(opened);
    return false;
  }
  if (const int found = avformat_find_stream_info(format_, nullptr); found < 0) {
    error = stream_ && !stream_->error().empty() ? stream_->error() : "no streams";
    return false;
  }
  videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoStream_ < 0 || !openDecoder(videoStream_, video_, error)) {
    if (error.empty()) error = "no video";
    return false;
  }
  // The container counts in units of AV_TIME_BASE: a start of 1400000 is 1.4 seconds, which is
  // later subtracted from picture and sound times.
  if (format_->start_time != AV_NOPTS_VALUE) {
    startTime_ = static_cast<double>(format_->start_time) / AV_TIME_BASE;
  }
  const AVRational rate = av_guess_frame_rate(format_, format_->streams[videoStream_], nullptr);
  // The duration is the inverse of the rate: 25/1 gives 0.04 seconds. An unknown rate has a zero
  // in it and leaves the default.
  if (rate.num > 0 && rate.den > 0) frameDuration_ = av_q2d(av_inv_q(rate));
  // Naming the video stream as the related one prefers sound from the same program.
  audioStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
  // Kept apart from the caller's error, because failing sound does not fail the open.
  std::string audioError;
  if (audioStream_ >= 0 && (!openDecoder(audioStream_, audio_, audioError) || !openResampler())) {
    // This also nulls audio_, which hasAudio, receive and feed test.
    avcodec_free_context(&audio_);  // the movie plays without its sound
    audioStream_ = -1;
  }
  // Called last, once no step that can fail remains.
  if (stream_) stream_->opened();
  return true;
}

bool FFmpegMovieCodec::openStream(const std::string& url, const MovieNetworkPolicy& network,
                                  std::string& error) {
  stream_ = std::make_unique<CurlMovieStream>(url, network, interrupt_);
  if (!stream_->open(error)) return false;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kStreamBufferBytes));
  streamIO_ = buffer != nullptr ? avio_alloc_context(buffer, kStreamBufferBytes, 0, stream_.get(),
                                                     &CurlMovieStream::readPacket, nullptr,
                                                     &CurlMovieStream::seekPacket)
                                : nullptr;
  if (streamIO_ == nullptr) {
    // Reached with a null buffer or with a buffer that got no context; av_free takes both. After
    // success the buffer belongs to streamIO_.
    av_free(buffer);
    error = "out of memory";
    return false;
  }
  format_->pb = streamIO_;
  // Tells FFmpeg that pb is not its own to close; the destructor frees it.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  return true;
}

std::string FFmpegMovieCodec::readFailure(int code) const {
  return stream_ && !stream_->error().empty() ? stream_->error() : describeError(code);
}

// On failure the context may stay allocated in the caller's member: open frees it for sound, the
// destructor for video. The parameters are copied in before avcodec_open2, which needs them to set
// the codec up.
bool FFmpegMovieCodec::openDecoder(int streamIndex, AVCodecContext*& context, std::string& error) {
  const AVCodecParameters* parameters = format_->streams[streamIndex]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
  if (context == nullptr || avcodec_parameters_to_context(context, parameters) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0) {
    error = std::string("cannot decode ") + avcodec_get_name(parameters->codec_id);
    return false;
  }
  return true;
}

// Mono stays mono and any other layout is mixed to stereo, so six channels become two. The sample
// rate is kept; only format and layout change.
bool FFmpegMovieCodec::openResampler() {
  audioChannels_ = audio_->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, audioChannels_);
  const int made =
      swr_alloc_set_opts2(&resampler_, &layout, AV_SAMPLE_FMT_S16, audio_->sample_rate,
                          &audio_->ch_layout, audio_->sample_fmt, audio_->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&layout);
  return made >= 0 && audio_->sample_rate > 0 && swr_init(resampler_) >= 0;
}

int FFmpegMovieCodec::width() const { return video_ != nullptr ? video_->width : 0; }

int FFmpegMovieCodec::height() const { return video_ != nullptr ? video_->height : 0; }

int FFmpegMovieCodec::audioRate() const { return audio_ != nullptr ? audio_->sample_rate : 0; }

// 0 stands for an unknown length. A container value of 90500000 gives 90.5 seconds.
double FFmpegMovieCodec::duration() const {
  if (format_ == nullptr || format_->duration == AV_NOPTS_VALUE || format_->duration <= 0) return 0;
  return static_cast<double>(format_->duration) / AV_TIME_BASE;
}

// Fills only the argument that matches the returned kind. Once End is returned, further calls
// return it again.
MovieCodec::Output FFmpegMovieCodec::next(MovieVideoFrame& video, MovieAudioChunk& audio) {
  Output output = Output::End;
  while (!receive(output, video, audio)) {
    if (!feed()) return Output::End;
  }
  return output;
}

// Any result but 0 counts as nothing waiting. feed runs only after both decoders had nothing to
// give, so they have room for the next packet.
bool FFmpegMovieCodec::receive(Output& output, MovieVideoFrame& video, MovieAudioChunk& audio) {
  if (video_ != nullptr && avcodec_receive_frame(video_, frame_) == 0) {
    convertVideo(video);
    output = Output::Video;
    return true;
  }
  if (audio_ != nullptr && avcodec_receive_frame(audio_, frame_) == 0) {
    convertAudio(audio);
    output = Output::Audio;
    return true;
  }
  return false;
}

bool FFmpegMovieCodec::feed() {
  if (flushed_) return false;
  while (true) {
    const int read = av_read_frame(format_, packet_);
    if (read < 0) {
      // Neither the file's end nor the player's leaving (an interrupted
      // read) is a failure; the network stream's end may be one.
      const bool streamFailed = stream_ && !stream_->error().empty();
      // A plain end of file leaves failure_ empty. An end of file with a stream error is recorded,
      // and nothing is once the interrupt function says stop.
      if ((read != AVERROR_EOF || streamFailed) && !(interrupt_ && interrupt_())) {
        failure_ = readFailure(read);
      }
      break;
    }
    AVCodecContext* decoder = packet_->stream_index == videoStream_   ? video_
                              : packet_->stream_index == audioStream_ ? audio_
                                                                      : nullptr;
    const bool sent = decoder != nullptr && avcodec_send_packet(decoder, packet_) == 0;
    // Released whether or not it was sent, as the same packet is used for the next read. Packets
    // of other streams, and those a decoder refuses, are skipped by looping.
    av_packet_unref(packet_);
    if (sent) return true;
  }
  // The end (or a read error): drain what the decoders still hold.
  avcodec_send_packet(video_, nullptr);
  if (audio_ != nullptr) avcodec_send_packet(audio_, nullptr);
  // The flush is sent once. Returning true lets next collect the frames the decoders were holding
  // back; the following feed returns false.
  flushed_ = true;
  return true;
}

void FFmpegMovieCodec::convertVideo(MovieVideoFrame& video) {
  video.width = frame_->width;
  video.height = frame_->height;
  video.time = seconds(frame_->best_effort_timestamp, format_->streams[videoStream_]->time_base) -
               startTime_;
  video.duration = frameDuration_;
  video.rgba.resize(static_cast<std::size_t>(video.width) * video.height * 4);
  // The scaler is reused while size and format stay the same and rebuilt when a frame differs.
  // Width and height are equal on both sides, so only the pixel format changes.
  scaler_ = sws_getCachedContext(
      scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
      video.width, video.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (scaler_ != nullptr) {
    const std::size_t row = static_cast<std::size_t>(video.width) * 4;
    // Rounds up to a multiple of 64: a width of 854 makes a row of 3416 bytes and a stride of
    // 3456.
    const std::size_t stride = (row + 63) / 64 * 64;
    scaled_.resize(stride * (static_cast<std::size_t>(video.height) + 1));
    std::uint8_t* planes[4] = {scaled_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    // Copies the rows without their padding, so that the picture handed out is tightly packed.
    for (int y = 0; y < video.height; ++y) {
      std::copy_n(scaled_.data() + y * stride, row, video.rgba.data() + y * row);
    }
  }
  av_frame_unref(frame_);
}

void FFmpegMovieCodec::convertAudio(MovieAudioChunk& audio) {
  audio.time = seconds(frame_->best_effort_timestamp, format_->streams[audioStream_]->time_base) -
               startTime_;
  // An upper bound per channel that includes samples the resampler still holds. The vector counts
  // values, so 1024 samples in stereo take 2048.
  const int room = swr_get_out_samples(resampler_, frame_->nb_samples);
  audio.samples.resize(static_cast<std::size_t>(std::max(room, 0)) * audioChannels_);
  // One plane is enough because the 16-bit output format interleaves its channels.
  std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(audio.samples.data())};
  const int converted =
      swr_convert(resampler_, out, room, const_cast<const std::uint8_t**>(frame_->extended_data),
                  frame_->nb_samples);
  // Cut to what was really written; a failed conversion is negative and leaves an empty chunk.
  audio.samples.resize(static_cast<std::size_t>(std::max(converted, 0)) * audioChannels_);
  av_frame_unref(frame_);
}

// The caller owns the returned object. C linkage keeps the symbol's name plain, so it can be
// looked up by name.
extern "C" MovieCodec* gulpoCreateMovieCodec() { return new FFmpegMovieCodec(); }
