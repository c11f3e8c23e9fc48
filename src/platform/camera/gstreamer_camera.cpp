/*
 * Captures camera frames through a GStreamer pipeline and lists the sources that can feed it. Play
 * builds and starts the pipeline, whose streaming thread calls OnSample; that flips each frame
 * into the mutex-guarded Shared block, overwriting the one before. Update, on the caller's thread,
 * copies a fresh frame into the texture and collects errors from the pipeline's bus. Stop must end
 * the streaming before the Shared block goes away, so the destructor calls it.
 */
#include "platform/camera/gstreamer_camera.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/core/log.h"

namespace glimmer {

// Matches whole lower-case words only: "test" gives Test, while "Test" or an empty text gives
// nullopt.
std::optional<CameraSource> ParseCameraSource(std::string_view text) {
  if (text == "auto") return CameraSource::Auto;
  if (text == "device") return CameraSource::Device;
  if (text == "test") return CameraSource::Test;
  if (text == "none") return CameraSource::None;
  return std::nullopt;
}

namespace {

bool InitGStreamer() {
  // The static runs the initialisation once per process, so a failure is logged once and every
  // later call gets the same false.
  static const bool ready = [] {
    GError* error = nullptr;
    if (gst_init_check(nullptr, nullptr, &error)) return true;
    Log::Warning("camera: GStreamer cannot start: ", error ? error->message : "unknown reason");
    if (error) g_error_free(error);
    return false;
  }();
  return ready;
}

std::vector<std::string> VideoDeviceNodes() {
  std::vector<std::string> nodes;
  std::error_code ec;
  // With the error code overload, an unreadable /dev gives an empty loop and so an empty list
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0 && entry.is_character_file(ec)) nodes.push_back(entry.path().string());
  }
  // Directory order is unspecified, and the first node becomes the default camera, so sorting
  // keeps that choice stable. The order is by text: /dev/video10 comes before /dev/video2.
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

class GStreamerCapture : public CameraCapture {
 public:
  // Sizes below 1 are raised to 1, because they go straight into the pipeline's caps: a request
  // for 0 x 480 becomes 1 x 480.
  GStreamerCapture(std::string device, int width, int height)
      : device_(std::move(device)), width_(std::max(width, 1)), height_(std::max(height, 1)),
        texture_(std::make_shared<Picture>(16, 16, PixelFormat::RGBA32)) {}
  ~GStreamerCapture() override { Stop(); }

  bool Play() override {
    if (pipeline_) return true;
    failed_ = false;
    error_.clear();
    if (!InitGStreamer()) return Fail("GStreamer is not available");
    const std::string source = device_.empty() ? "videotestsrc is-live=true name=source" : "v4l2src name=source";
    // The sink holds one buffer and drops the older one, so a slow reader gets the newest frame,
    // not a backlog; sync=false hands frames over on arrival without waiting for the clock.
    const std::string description = source + " ! videoconvert ! videoscale ! video/x-raw,format=RGBA,width=" +
                                    std::to_string(width_) + ",height=" + std::to_string(height_) +
                                    " ! appsink name=sink max-buffers=1 drop=true sync=false";
    GError* error = nullptr;
    pipeline_ = gst_parse_launch(description.c_str(), &error);
    if (error) {
      const std::string reason = error->message;
      g_error_free(error);
      // The parser can return a partly built pipeline along with an error, so both have to be
      // released.
      if (pipeline_) gst_object_unref(pipeline_);
      pipeline_ = nullptr;
      return Fail("cannot build the capture: " + reason);
    }
    if (!device_.empty()) {
      GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline_), "source");
      // Setting the node as a property keeps its characters from being parsed as pipeline syntax.
      g_object_set(element, "device", device_.c_str(), nullptr);
      gst_object_unref(element);
    }
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &GStreamerCapture::OnSample;
    // The callback gets only the Shared block, not the capture, so the streaming thread cannot
    // touch the other members. No destroy function is passed because shared_ keeps ownership.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, shared_.get(), nullptr);
    gst_object_unref(sink);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      // The reason must be read before Stop, which releases the pipeline and its bus.
      const std::string reason = BusError();
      Stop();
      return Fail("cannot start " + Name() + (reason.empty() ? "" : ": " + reason));
    }
    Log::Info("camera: capturing from ", Name(), " at ", width_, " x ", height_);
    return true;
  }

  void Stop() override {
    if (!pipeline_) return;
    // Going to NULL shuts the streaming down, so OnSample no longer runs afterwards; GStreamer
    // also requires this state before the last reference is dropped.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
  }

  bool IsPlaying() const override { return pipeline_ != nullptr && !failed_; }
  bool Failed() const override { return failed_; }
  std::string Error() const override { return error_; }

  bool Update() override {
    if (!pipeline_) return false;
    if (!failed_) {
      const std::string reason = BusError();
      // Errors after a successful start, such as an unplugged camera, surface here. The pipeline
      // stays in place, and a frame already handed over is still taken below.
      if (!reason.empty()) Fail(Name() + " stopped: " + reason);
    }
    {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      if (!shared_->fresh) return false;
      if (texture_->Width() != shared_->width || texture_->Height() != shared_->height) {
        // A new size gets a new picture instead of a resize, so whoever holds the old pointer
        // keeps an intact picture.
        texture_ = std::make_shared<Picture>(shared_->width, shared_->height, PixelFormat::RGBA32);
      }
      std::memcpy(texture_->MutableData(), shared_->pixels.data(), shared_->pixels.size());
      shared_->fresh = false;
    }
    // Runs after the lock is released, so the streaming thread can store its next frame meanwhile.
    texture_->Apply();
    ++framesTaken_;
    return true;
  }

  const std::shared_ptr<Picture>& Texture() const override { return texture_; }
  int VideoRotationAngle() const override { return 0; }
  // The streaming thread already turns GStreamer's rows (top first) into the picture's order.
  bool VideoVerticallyMirrored() const override { return false; }
  long FramesTaken() const override { return framesTaken_; }

 private:
  // What the streaming thread hands to the main thread: the newest frame, bottom row first.
  struct Shared {
    std::mutex mutex;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool fresh = false;
  };

  // Runs on the streaming thread. A sample that cannot be read is skipped with GST_FLOW_OK, which
  // keeps the stream going and leaves the previous frame in place.
  static GstFlowReturn OnSample(GstAppSink* sink, gpointer data) {
    Shared& shared = *static_cast<Shared*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && buffer &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const int width = GST_VIDEO_INFO_WIDTH(&info), height = GST_VIDEO_INFO_HEIGHT(&info);
      const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
      const std::size_t row = static_cast<std::size_t>(width) * 4;
      // The stride may include padding beyond width * 4, so the mapped size is checked against
      // whole strides before any row is read.
      if (width > 0 && height > 0 && map.size >= static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)) {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.pixels.resize(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
          // Reverses the rows and drops the padding: with a height of 480, source row 0 lands in
          // row 479 and row 479 in row 0.
          std::memcpy(shared.pixels.data() + row * static_cast<std::size_t>(height - 1 - y),
                      map.data + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y), row);
        }
        shared.width = width;
        shared.height = height;
        shared.fresh = true;
      }
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
  }

  // The first error the pipeline has posted, without waiting.
  std::string BusError() {
    if (!pipeline_) return {};
    GstBus* bus = gst_element_get_bus(pipeline_);
    std::string reason;
    // Popping removes the message, so each error is returned once; messages of other types found
    // on the way are discarded. An empty result means no error.
    if (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      reason = error ? error->message : "unknown error";
      if (error) g_error_free(error);
      gst_message_unref(message);
    }
    gst_object_unref(bus);
    return reason;
  }

  // Always returns false, so Play can record, log and return a failure in one statement.
  bool Fail(const std::string& reason) {
    failed_ = true;
    error_ = reason;
    Log::Warning("camera: ", reason);
    return false;
  }

  std::string Name() const { return device_.empty() ? std::string("the test picture") : device_; }

  std::string device_;
  int width_;
  int height_;
  std::shared_ptr<Picture> texture_;
  std::unique_ptr<Shared> shared_ = std::make_unique<Shared>();
  GstElement* pipeline_ = nullptr;
  bool failed_ = false;
  std::string error_;
  long framesTaken_ = 0;
};

}  // namespace

std::unique_ptr<CameraCapture> MakeGStreamerCapture(std::string v4l2Device, int width, int height) {
  return std::make_unique<GStreamerCapture>(std::move(v4l2Device), width, height);
}

std::vector<CameraDevice> GStreamerCameraPlatform::Devices() {
  std::vector<CameraDevice> devices;
  if (source_ == CameraSource::None) return devices;
  if (source_ != CameraSource::Test) {
    // A desktop's camera looks at the player.
    for (const std::string& node : VideoDeviceNodes()) devices.push_back({node, true, node});
  }
  // Auto adds the test picture only when no node was found; its empty source is what makes the
  // capture choose videotestsrc.
  if (source_ == CameraSource::Test || (source_ == CameraSource::Auto && devices.empty())) {
    devices.push_back({kTestDeviceName, false, ""});
  }
  return devices;
}

std::unique_ptr<CameraCapture> GStreamerCameraPlatform::CreateCapture(const CameraDevice* device, int width,
                                                                       int height) {
  // A given device is used as it stands, without checking it against the current list; null takes
  // the first listed one.
  if (device) return MakeGStreamerCapture(device->source, width, height);
  const std::vector<CameraDevice> devices = Devices();
  if (devices.empty()) {
    Log::Warning("camera: no camera to capture from");
    return nullptr;
  }
  return MakeGStreamerCapture(devices.front().source, width, height);
}

}  // namespace glimmer
