# Veldrin's control surface inside Ableton Live.
#
# The app and this script talk over UDP on the loopback interface, one JSON object per
# datagram: the app sends {"cmd": ...} to port 9031, this script sends {"type": ...} reports
# to port 9032. Reports that do not fit one datagram are split into "part" fragments (Base64
# pieces with an id, an index and a count). The script answers "hello" with a full report,
# reports whatever changes, sends something at least every 2 seconds while Live runs, and says
# "bye" when it is unloaded.
import base64
import json
import socket

APP_ADDRESS = ("127.0.0.1", 9032)
SCRIPT_ADDRESS = ("127.0.0.1", 9031)
MAX_DATAGRAM = 8000  # bytes of JSON per datagram before a report is split
PART_BYTES = 6000  # raw bytes per fragment (Base64 makes them 8000)
BOX_WIDTH = 8
PAGE_SIZE = 8
TICKS_PER_STATE_POLL = 3  # update_display runs about every 100 ms
TICKS_PER_KEEPALIVE = 20
MAX_COMMANDS_PER_TICK = 64


def _clamp(value):
    try:
        value = float(value)
    except (TypeError, ValueError):
        return 0.0
    if value != value or value <= 0.0:
        return 0.0
    return 1.0 if value > 1.0 else value


def _normalized(parameter):
    span = parameter.max - parameter.min
    if span <= 0:
        return 0.0
    return _clamp((parameter.value - parameter.min) / span)


def _set_normalized(parameter, value):
    if not parameter.is_enabled:
        return
    target = parameter.min + _clamp(value) * (parameter.max - parameter.min)
    if parameter.is_quantized:
        target = round(target)
    parameter.value = target


def _text(parameter):
    try:
        return str(parameter)
    except Exception:
        return ""


def _integer(message, key, default=0):
    value = message.get(key, default)
    if isinstance(value, bool) or not isinstance(value, int):
        return default
    return value


class Veldrin(object):
    def __init__(self, c_instance):
        self._c_instance = c_instance
        self._socket = None
        self._last_sent = {}
        self._tick = 0
        self._next_part_id = 0
        self._box_offset = 0
        self._show_box = False
        self._page = 0
        self._locked_device = None
        self._open_socket()
        self._send_full_report()

    # Live's interface ---------------------------------------------------------------------

    def disconnect(self):
        self._hide_box()
        self._send({"type": "bye"})
        if self._socket is not None:
            try:
                self._socket.close()
            except Exception:
                pass
            self._socket = None

    def update_display(self):
        self._tick += 1
        handled = self._read_commands()
        self._send_meters()
        # Changes made by commands are reported once per tick, not once per command, so a
        # turning knob doesn't flood the app with whole reports.
        if handled or self._tick % TICKS_PER_STATE_POLL == 0:
            self._report_changes()
        if self._tick % TICKS_PER_KEEPALIVE == 0:
            self._send(self._transport_report())

    def refresh_state(self):
        self._send_full_report()

    def connect_script_instances(self, instanciated_scripts):
        pass

    def build_midi_map(self, midi_map_handle):
        pass

    def receive_midi(self, midi_bytes):
        pass

    def suggest_input_port(self):
        return ""

    def suggest_output_port(self):
        return ""

    def suggest_map_mode(self, cc_no, channel):
        return -1

    def can_lock_to_devices(self):
        return True

    def lock_to_device(self, device):
        self._locked_device = device

    def unlock_from_device(self, device):
        if self._locked_device == device:
            self._locked_device = None

    def toggle_lock(self):
        self._toggle_lock()

    def port_settings_changed(self):
        pass

    def application(self):
        return self._c_instance.application()

    def song(self):
        return self._c_instance.song()

    # Transport ----------------------------------------------------------------------------

    def _open_socket(self):
        try:
            sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            sock.bind(SCRIPT_ADDRESS)
            sock.setblocking(False)
            self._socket = sock
        except Exception as error:
            self._log("Veldrin: can't listen on port %d: %s" % (SCRIPT_ADDRESS[1], error))
            self._socket = None

    def _log(self, text):
        try:
            self._c_instance.log_message(text)
        except Exception:
            pass

    def _send(self, message):
        if self._socket is None:
            return
        data = json.dumps(message, separators=(",", ":")).encode("utf-8")
        try:
            if len(data) <= MAX_DATAGRAM:
                self._socket.sendto(data, APP_ADDRESS)
                return
            self._next_part_id = (self._next_part_id + 1) % 1000000
            pieces = [data[i:i + PART_BYTES] for i in range(0, len(data), PART_BYTES)]
            for index, piece in enumerate(pieces):
                part = {
                    "type": "part",
                    "id": self._next_part_id,
                    "i": index,
                    "of": len(pieces),
                    "data": base64.b64encode(piece).decode("ascii"),
                }
                self._socket.sendto(json.dumps(part).encode("utf-8"), APP_ADDRESS)
        except Exception:
            pass  # the app is not listening: it asks again with "hello"

    def _read_commands(self):
        handled = 0
        if self._socket is None:
            return handled
        for _ in range(MAX_COMMANDS_PER_TICK):
            try:
                data, _address = self._socket.recvfrom(65536)
            except Exception:
                break
            try:
                message = json.loads(data.decode("utf-8"))
            except Exception:
                continue
            if isinstance(message, dict) and isinstance(message.get("cmd"), str):
                handled += 1
                try:
                    self._handle(message)
                except Exception as error:
                    self._log("Veldrin: command %s failed: %s" % (message.get("cmd"), error))
        return handled

    # Commands -----------------------------------------------------------------------------

    def _handle(self, message):
        command = message["cmd"]
        value = message.get("v", 0)
        if command == "hello":
            self._send_full_report()
        elif command == "showBox":
            self._show_box = message.get("on") is True
            self._update_box()
        elif command == "param":
            parameters = self._device_parameters()
            index = _integer(message, "i", -1)
            if 0 <= index < len(parameters):
                _set_normalized(parameters[index], value)
        elif command == "bankParam":
            page = self._page_parameters()
            slot = _integer(message, "i", -1)
            if 0 <= slot < len(page) and page[slot] is not None:
                _set_normalized(page[slot], value)
        elif command == "bank":
            pages = self._page_count()
            self._page = max(0, min(pages - 1, self._page + _integer(message, "d")))
        elif command == "box":
            self._move_box(_integer(message, "d"))
        elif command == "deviceOn":
            device = self._device()
            if device is not None and len(device.parameters) > 0:
                switch = device.parameters[0]
                switch.value = switch.min if switch.value > switch.min else switch.max
        elif command == "lock":
            self._toggle_lock()
        elif command in ("volume", "pan", "send", "toggle", "select"):
            track = self._track(message)
            if track is not None:
                self._track_command(command, track, message, value)
        elif command == "master":
            _set_normalized(self.song().master_track.mixer_device.volume, value)
        elif command == "cue":
            _set_normalized(self.song().master_track.mixer_device.cue_volume, value)
        elif command == "move":
            self._move(message.get("what"), _integer(message, "d"))
        elif command == "transport":
            self._transport(message.get("what"))

    def _track(self, message):
        index = _integer(message, "t", -2)
        if index == -1:
            return self.song().view.selected_track
        tracks = list(self.song().tracks)
        if 0 <= index < len(tracks):
            return tracks[index]
        return None

    def _track_command(self, command, track, message, value):
        mixer = track.mixer_device
        if command == "volume":
            _set_normalized(mixer.volume, value)
        elif command == "pan":
            _set_normalized(mixer.panning, value)
        elif command == "send":
            sends = list(mixer.sends)
            index = _integer(message, "s", -1)
            if 0 <= index < len(sends):
                _set_normalized(sends[index], value)
        elif command == "toggle":
            what = message.get("what")
            if what == "mute" and track != self.song().master_track:
                track.mute = not track.mute
            elif what == "solo" and track != self.song().master_track:
                track.solo = not track.solo
            elif what == "arm" and getattr(track, "can_be_armed", False):
                track.arm = not track.arm
        elif command == "select":
            self.song().view.selected_track = track

    def _move(self, what, step):
        view = self.song().view
        if what == "track":
            tracks = list(self.song().tracks)
            if not tracks:
                return
            try:
                current = tracks.index(view.selected_track)
            except ValueError:
                current = 0
            view.selected_track = tracks[max(0, min(len(tracks) - 1, current + step))]
        elif what == "device":
            track = view.selected_track
            devices = list(track.devices)
            if not devices:
                return
            try:
                current = devices.index(track.view.selected_device)
            except ValueError:
                current = 0
            view.select_device(devices[max(0, min(len(devices) - 1, current + step))])
            self._page = 0

    def _transport(self, what):
        song = self.song()
        if what == "play":
            if song.is_playing:
                song.stop_playing()
            else:
                song.start_playing()
        elif what == "stop":
            song.stop_playing()
        elif what == "record":
            song.record_mode = not song.record_mode
        elif what == "metronome":
            song.metronome = not song.metronome

    def _toggle_lock(self):
        if self._locked_device is not None:
            self._locked_device = None
        else:
            self._locked_device = self.song().view.selected_track.view.selected_device
        self._page = 0

    # The session box ----------------------------------------------------------------------

    def _move_box(self, step):
        count = len(self.song().tracks)
        self._box_offset = max(0, min(max(0, count - 1), self._box_offset + step))
        self._update_box()

    def _update_box(self):
        if self._show_box:
            try:
                self._c_instance.set_session_highlight(self._box_offset, 0, BOX_WIDTH, 1, False)
            except Exception:
                pass
        else:
            self._hide_box()

    def _hide_box(self):
        try:
            self._c_instance.set_session_highlight(-1, -1, -1, -1, False)
        except Exception:
            pass

    # Reports ------------------------------------------------------------------------------

    def _device(self):
        if self._locked_device is not None:
            return self._locked_device
        track = self.song().view.selected_track
        return track.view.selected_device if track is not None else None

    def _device_parameters(self):
        device = self._device()
        if device is None:
            return []
        # The first parameter is the device's on switch, reported as "on".
        return list(device.parameters)[1:]

    def _page_count(self):
        count = len(self._device_parameters())
        return max(1, (count + PAGE_SIZE - 1) // PAGE_SIZE)

    def _page_parameters(self):
        parameters = self._device_parameters()
        start = self._page * PAGE_SIZE
        page = parameters[start:start + PAGE_SIZE]
        return page + [None] * (PAGE_SIZE - len(page))

    def _parameter_report(self, parameter):
        return {
            "name": parameter.name,
            "value": _normalized(parameter),
            "text": _text(parameter),
            "quantized": bool(parameter.is_quantized),
        }

    def _track_report(self, track):
        mixer = track.mixer_device
        report = {
            "name": track.name,
            "volume": _normalized(mixer.volume),
            "volumeText": _text(mixer.volume),
            "pan": _normalized(mixer.panning),
            "panText": _text(mixer.panning),
            "mute": bool(track.mute),
            "solo": bool(track.solo),
            "sends": [{"value": _normalized(s), "text": _text(s)} for s in mixer.sends],
        }
        color = getattr(track, "color", None)
        if isinstance(color, int):
            report["color"] = color
        if getattr(track, "can_be_armed", False):
            report["arm"] = bool(track.arm)
        return report

    def _tracks_report(self):
        song = self.song()
        tracks = list(song.tracks)
        try:
            selected = tracks.index(song.view.selected_track)
        except ValueError:
            selected = -1
        return {
            "type": "tracks",
            "tracks": [self._track_report(track) for track in tracks],
            "returns": [track.name for track in song.return_tracks],
            "selected": selected,
        }

    def _device_report(self):
        device = self._device()
        parameters = self._device_parameters()
        pages = self._page_count()
        self._page = max(0, min(pages - 1, self._page))
        report = {
            "type": "device",
            "params": [self._parameter_report(p) for p in parameters],
            "name": device.name if device is not None else "",
            "trackName": "",
            "banks": ["Page %d" % (n + 1) for n in range(pages)] if device is not None else [],
            "bank": self._page,
            "bankParams": [
                self._parameter_report(p) if p is not None else None
                for p in self._page_parameters()
            ] if device is not None else [],
            "locked": self._locked_device is not None,
        }
        if device is not None:
            canonical_parent = getattr(device, "canonical_parent", None)
            report["trackName"] = getattr(canonical_parent, "name", "")
            if len(device.parameters) > 0:
                report["on"] = device.parameters[0].value > device.parameters[0].min
        return report

    def _box_report(self):
        count = len(self.song().tracks)
        self._box_offset = max(0, min(max(0, count - 1), self._box_offset))
        slots = [i for i in range(self._box_offset, self._box_offset + BOX_WIDTH) if i < count]
        return {"type": "box", "tracks": slots, "offset": self._box_offset}

    def _master_report(self):
        mixer = self.song().master_track.mixer_device
        return {
            "type": "master",
            "volume": _normalized(mixer.volume),
            "volumeText": _text(mixer.volume),
            "cue": _normalized(mixer.cue_volume),
            "cueText": _text(mixer.cue_volume),
        }

    def _transport_report(self):
        song = self.song()
        return {
            "type": "transport",
            "playing": bool(song.is_playing),
            "recording": bool(song.record_mode),
            "metronome": bool(song.metronome),
            "tempo": float(song.tempo),
        }

    def _reports(self):
        return [self._tracks_report(), self._device_report(), self._box_report(),
                self._master_report(), self._transport_report()]

    def _report_changes(self):
        for report in self._reports():
            if self._last_sent.get(report["type"]) != report:
                self._last_sent[report["type"]] = report
                self._send(report)

    def _send_full_report(self):
        self._last_sent = {}
        self._report_changes()
        self._update_box()

    def _send_meters(self):
        levels = []
        for track in self.song().tracks:
            try:
                levels.append(_clamp(track.output_meter_level))
            except Exception:
                levels.append(0.0)
        self._send({"type": "meters", "levels": levels})
