# Sourced by the measuring scripts: a work folder `work`, removed at exit after the processes
# whose ids are in `started` are ended, and start_headless_display, which starts Xvfb (1600x1000)
# on a free display from :150 on and openbox, which shows every window maximized and
# undecorated, and exports DISPLAY.
work=$(mktemp -d)
started=()
end_session() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap end_session EXIT

start_headless_display() {  # [XVFB_ARGUMENT...]
    local number=150
    while [[ -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
    export DISPLAY=:$number
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 "$@" >/dev/null 2>&1 &
    started+=($!)
    cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*"><decor>no</decor><maximized>yes</maximized></application>
  </applications>
</openbox_config>
XML
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
    openbox --config-file "$work/openbox.xml" >/dev/null 2>&1 &
    started+=($!)
    sleep 1
}
