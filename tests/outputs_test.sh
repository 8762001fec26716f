#!/usr/bin/env bash
# The program at the edges where it writes its outputs and opens its inputs, as a hostile or
# unlucky user would meet it. The game is installed into a temporary prefix and run as a child
# process; each case works in a directory of its own under one temporary directory and touches
# nothing outside it (devices that refuse writes are nodes of the case's own, made as root;
# those cases are skipped otherwise). Each case checks the exit code, the message and the bytes of
# every file involved before and after.
#
# Usage: outputs_test.sh CMAKE BUILD_DIR
set -uo pipefail

cmake_cmd=$1
build_dir=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/zx-outputs.XXXXXX") || exit 1
# The directory goes whatever the ending: a small file system of a case unmounted, the programs
# and readers still running ended, the modes a case took away given back.
cleanup() {
  cd / || return
  local pid mnt
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  if [[ $(id -u) -eq 0 ]]; then
    while read -r mnt; do umount -l "$mnt" 2>/dev/null; done < <(awk -v w="$work/" \
      'index($2, w) == 1 { print $2 }' /proc/self/mounts | sort -r)
  fi
  chmod -R u+rwX "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
failures=0
skips=0
name=

fail() {
  echo "FAIL [$name]: $*" >&2
  failures=$((failures + 1))
}
skip() {
  echo "SKIP [$name]: $*"
  skips=$((skips + 1))
}

"$cmake_cmd" --install "$build_dir" --prefix "$work/prefix" >/dev/null || {
  echo "FAIL: cannot install into $work/prefix" >&2
  exit 1
}
# The program and its data wherever the layout put them (bin/ and share/zephraxon, or Debian's
# games/ and share/games/zephraxon); without them nothing can be tested.
zx=$(find "$work/prefix" -type f -name zephraxon -perm -u+x 2>/dev/null | head -1)
data=$(find "$work/prefix" -type f -name tt8.vcx -printf '%h\n' 2>/dev/null | head -1)
if [[ -z $zx || -z $data ]]; then
  echo "FAIL: the installation in $work/prefix has no program or no data: '$zx' '$data'" >&2
  exit 1
fi
is_root=0
[[ $(id -u) -eq 0 ]] && is_root=1

# Starts a case: a directory of its own, made the current one, with the player's folders in it.
begin() {
  name=$1
  cd /
  mkdir -p "$work/$name"
  cd "$work/$name" || exit 1
  export XDG_CONFIG_HOME=$PWD/config XDG_DATA_HOME=$PWD/data-home HOME=$PWD/home
}

# Runs the game with a time limit (every case must end within seconds); rc, out and err.
run() {
  timeout -k 2 30 "$zx" "$@" >out 2>err
  rc=$?
}

expect_rc() {
  if [[ $rc -ne $1 ]]; then fail "exit code $rc, expected $1; stderr: $(head -c 600 err)"; fi
}
expect_err() {
  if ! grep -qF -- "$1" err; then fail "no '$1' on stderr: $(head -c 600 err)"; fi
}
expect_err_lines() {
  local n
  n=$(wc -l <err)
  if [[ $n -ne $1 ]]; then fail "$n lines on stderr, expected $1: $(head -c 600 err)"; fi
}
# The bytes of a file as a checksum ("none" when it is not there), to compare before and after.
bytes() {
  if [[ -e $1 || -L $1 ]]; then sha256sum <"$1" 2>/dev/null | cut -c1-64 || echo unreadable; else
    echo none; fi
}
expect_same() {
  if [[ $(bytes "$1") != "$2" ]]; then fail "$1 changed"; fi
}
expect_absent() {
  if [[ -e $1 || -L $1 ]]; then fail "$1 was written"; fi
}
# No temporary file of an output is left in the directory.
expect_no_leftovers() {
  local left
  left=$(find "${1:-.}" -maxdepth 1 -name '.*.??????' | head -3)
  if [[ -n $left ]]; then fail "temporary files left: $left"; fi
}
# A WAV file whose header sizes match its length.
expect_valid_wav() {
  local size riff data_size
  size=$(stat -c %s "$1")
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  data_size=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  if [[ $size -le 44 || $data_size -ne $((size - 44)) || $riff -ne $((size - 8)) ]]; then
    fail "$1: header says $data_size data bytes, the file has $size bytes"
  fi
}
# A trace whose every line is a whole JSON object.
expect_whole_trace() {
  if [[ ! -s $1 ]] || [[ $(tail -c 1 "$1" | od -An -c | tr -d ' ') != '\n' ]] ||
    grep -qv '^{.*}$' "$1"; then
    fail "$1 is not a whole trace"
  fi
}
# A node of our own that refuses every write as a full disk does.
make_full_device() {
  mknod "$1" c 1 7 2>/dev/null
}

flight='on-wait key Space
frame 40
close
'
# Through the title picture and a flight to Quit and the read-me.
quit='on-wait key Space
on-wait key Q
on-wait key Space
frame 60
press Escape
frame 61
release Escape
'
endless='on-wait key Space
frame 60
pointer 160 100
'

# --- Outputs that would replace what the run reads, or each other ---------------------------

begin record_on_installed_data
# Started where there is no data: the game finds it beside its program.
printf '%s' "$flight" >s
zon=$(bytes "$data/tt8.zon")
for target in "$data/tt8.zon" "$data/../zephraxon/tt8.zon"; do
  run --headless --fps 0 --script s --record "$target"
  expect_rc 2
  expect_err "refusing to write $target: it is the game's data file tt8.zon in $data"
  expect_same "$data/tt8.zon" "$zon"
done
ln "$data/tt8.zon" hardlink
ln -s "$data/tt8.zon" symlink
for opt in --record --trace --wav; do
  for target in hardlink symlink; do
    run --headless --fps 0 --script s "$opt" "$target"
    expect_rc 2
    expect_err "it is the game's data file tt8.zon"
  done
done
run --headless --fps 0 --script s --screenshot "exit:$data/read.me"
expect_rc 2
expect_same "$data/tt8.zon" "$zon"
expect_no_leftovers "$data"

begin outputs_on_the_script
printf '%s' "$flight" >f
script=$(bytes f)
for out in "--record f" "--trace f" "--wav f" "--screenshot exit:f" "--trace ./sub/../f"; do
  mkdir -p sub
  # shellcheck disable=SC2086
  run --headless --fps 0 --data "$data" --script f $out
  expect_rc 2
  expect_err "it is the script"
  expect_same f "$script"
done
expect_absent out.png

begin outputs_on_the_settings_file
mkdir -p config/zephraxon
printf 'scale = 2\n' >config/zephraxon/settings.conf
settings=$(bytes config/zephraxon/settings.conf)
run --headless --fps 0 --data "$data" --trace config/zephraxon/settings.conf
expect_rc 2
expect_err "it is the settings file"
expect_same config/zephraxon/settings.conf "$settings"

begin two_outputs_on_one_path
printf '%s' "$flight" >s
run --headless --fps 0 --data "$data" --script s --trace o --wav o
expect_rc 2
expect_err "refusing to write $PWD/o twice: it is also the output of --trace"
expect_absent o
printf 'old' >kept
ln kept other
run --headless --fps 0 --data "$data" --script s --screenshot 5:kept --screenshot exit:other
expect_rc 2
expect_same kept "$(printf old | sha256sum | cut -c1-64)"

begin data_files_in_any_case
printf '%s' "$flight" >s
# A copy of the data with every name in capitals, as a DOS disk would give it; the game opens
# TT8.ZON for tt8.zon.
mkdir UP
for f in "$data"/*; do
  [[ -f $f ]] && cp "$f" "UP/$(basename "$f" | tr '[:lower:]' '[:upper:]')"
done
for out in "--record UP/TT8.ZON" "--trace UP/TT5.PAL" "--screenshot exit:UP/READ.ME" \
  "--wav UP/COP1.VCX" "--trace UP/tt8.zon" "--record UP/Help1.Vcx"; do
  file=${out##* }
  file=${file#exit:}
  before=$(bytes "$file")
  # shellcheck disable=SC2086
  run --headless --fps 0 --data UP --script s $out
  expect_rc 2
  expect_err "refusing to write $PWD/$file: it is the game's data file"
  expect_same "$file" "$before"
done
# Started in the data directory, found there: the same.
(cd UP && timeout 30 "$zx" --headless --fps 0 --script ../s --trace Tt8.vcx >../out 2>../err)
rc=$?
expect_rc 2
expect_err "it is the game's data file"
# A name the game would open in any case, not there yet, is refused too: in a directory holding
# Tt8.Zon, a new TT8.ZON would sort first and be read as the zone file.
mkdir MIX
find "$data" -maxdepth 1 -type f -exec cp {} MIX/ \; && mv MIX/tt8.zon MIX/Tt8.Zon
for zone in TT8.ZON tt8.zon tt8.ZON; do
  run --headless --fps 0 --data MIX --script s --trace "MIX/$zone"
  expect_rc 2
  expect_err "refusing to write $PWD/MIX/$zone: it is the game's data file tt8.zon in $PWD/MIX"
  expect_absent "MIX/$zone"
done
# Another name in the data directory is an output like any other; the game plays on that copy.
run --headless --fps 0 --data UP --script s --trace UP/flight.trace
expect_rc 0
expect_whole_trace UP/flight.trace
expect_no_leftovers UP

begin timing_log_as_an_output
# The window's timing log is checked before any window opens (so these need no display).
printf 'scale = 2\n' >settings-before
mkdir -p config/zephraxon && cp settings-before config/zephraxon/settings.conf
zon=$(bytes "$data/tt8.zon")
for target in "$data/tt8.zon" config/zephraxon/settings.conf; do
  ZEPHRAXON_TIMING_LOG=$target run --scale 1
  expect_rc 2
  expect_err "refusing to write"
  expect_err ": it is the "
done
expect_same "$data/tt8.zon" "$zon"
expect_same config/zephraxon/settings.conf "$(bytes settings-before)"
ZEPHRAXON_TIMING_LOG=same.log run --record same.log
expect_rc 2
expect_err "refusing to write $PWD/same.log twice: it is also the output of --record"
expect_absent same.log
# A headless run keeps no timing, so the variable is no output there.
printf '%s' "$flight" >s
ZEPHRAXON_TIMING_LOG=$data/tt8.zon run --headless --fps 0 --data "$data" --script s
expect_rc 0
expect_same "$data/tt8.zon" "$zon"

begin long_output_names
printf '%s' "$flight" >s
# Names up to the longest a file may have (255 bytes): the temporary file beside one is named
# shorter.
for length in 247 248 250 255; do
  long=$(printf "%0$((length - 1))d" 0)
  run --headless --fps 0 --data "$data" --script s --trace "t$long" --record "r$long" \
    --wav "w$long" --screenshot "exit:p$long"
  expect_rc 0
  expect_whole_trace "t$long"
  [[ -s r$long && -s p$long ]] || fail "a $length-byte output is missing"
  expect_valid_wav "w$long"
  rm -f ./?"$long"
done
expect_no_leftovers

begin written_over_keeps_its_owner
printf '%s' "$flight" >s
if [[ $is_root -eq 1 ]]; then
  for opt in --trace --record --wav --screenshot; do
    printf 'old' >o
    chown 65534:65534 o
    chmod 640 o
    target=o
    [[ $opt == --screenshot ]] && target=exit:o
    run --headless --fps 0 --data "$data" --script s "$opt" "$target"
    expect_rc 0
    [[ $(stat -c '%u:%g %a' o) == '65534:65534 640' ]] || fail "$opt: o is $(stat -c '%u:%g %a' o)"
    [[ $(bytes o) != $(printf old | sha256sum | cut -c1-64) ]] || fail "$opt: o was not written"
  done
else
  skip "needs root to write over another user's file"
fi

# --- Failed writes: nothing destroyed, the failure said, the run's exit code says it ---------

begin failing_screenshot_on_a_symlink
printf '%s' "$flight" >s
ln -s no/such/dir/shot.png dangling
printf 'picture' >picture
ln -s picture good
run --headless --fps 0 --data "$data" --script s --screenshot exit:dangling --screenshot 5:good
expect_rc 3
expect_err "screenshot: cannot create $PWD/dangling"
expect_err_lines 1
[[ -L dangling && $(readlink dangling) == no/such/dir/shot.png ]] || fail "the symlink was removed"
[[ -L good ]] || fail "a symlink written through is no longer a link"
[[ $(head -c 4 picture | od -An -c | tr -d ' ') == '211PNG' ]] || fail "the link's file is no PNG"
expect_no_leftovers

begin failing_outputs_on_a_device
printf '%s' "$flight" >s
if [[ $is_root -eq 1 ]] && make_full_device full; then
  ln -s full fulllink
  for out in "--screenshot exit:full" "--screenshot exit:fulllink" "--trace full" \
    "--record full" "--wav fulllink"; do
    # shellcheck disable=SC2086
    run --headless --fps 0 --data "$data" --script s $out
    expect_rc 3
    expect_err "No space left on device"
    expect_err_lines 1
    [[ -c full && -L fulllink ]] || fail "the device node or its link was removed ($out)"
  done
  # Outputs that do work are complete although another failed.
  run --headless --fps 0 --data "$data" --script s --trace full --wav w.wav --screenshot exit:x.png
  expect_rc 3
  expect_err "cannot write the trace $PWD/full: No space left on device"
  expect_valid_wav w.wav
  [[ -s x.png ]] || fail "the exit screenshot is missing"
  # The program's own non-zero exit code stays.
  rm -rf nodata && mkdir nodata
  run --headless --fps 0 --data nodata --script s --trace full
  expect_rc 1
else
  skip "needs root to make a device node of its own"
fi

begin outputs_on_a_fifo_and_standard_output
printf '%s' "$flight" >s
mkfifo fifo
run --headless --fps 0 --data "$data" --script s --trace fifo
expect_rc 3
expect_err "cannot write the trace $PWD/fifo: No such device or address"
[[ -p fifo ]] || fail "the FIFO was removed"
timeout 30 cat fifo >got &
reader=$!
run --headless --fps 0 --data "$data" --script s --trace fifo
expect_rc 0
wait "$reader"
expect_whole_trace got
# Named as a stream, the shell's file is written in place after the console's text.
printf '%s' "$quit" >q
timeout 30 "$zx" --headless --fps 0 --data "$data" --script q --trace /dev/stdout --wav \
  /dev/stdout >both 2>err
rc=$?
expect_rc 0
[[ $(grep -c '^{' both) -gt 10 ]] || fail "the trace is not on standard output"
grep -aq RIFF both || fail "the WAV is not on standard output"
grep -aq 'Z E P H R A X O N' both || fail "the console's text was overwritten"

begin outputs_on_a_full_file_system
printf '%s' "$flight" >s
mkdir small
if [[ $is_root -eq 1 ]] && mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  for what in trace recording; do
    rm -f small/filler
    printf 'earlier\n' >small/o
    before=$(bytes small/o)
    head -c 1000000 /dev/zero >small/filler 2>/dev/null
    opt=--trace
    [[ $what == recording ]] && opt=--record
    run --headless --fps 0 --data "$data" --script s "$opt" small/o
    expect_rc 3
    expect_err "cannot write the $what $PWD/small/o: No space left on device"
    expect_err_lines 1
    expect_same small/o "$before"
    expect_no_leftovers small
  done
  umount small
else
  skip "needs root and tmpfs to make a small file system of its own"
fi

begin help_and_version_that_cannot_be_written
if [[ $is_root -eq 1 ]] && make_full_device full; then
  for opt in --help --version; do
    timeout 10 "$zx" "$opt" >full 2>err
    rc=$?
    expect_rc 3
    expect_err "No space left on device"
  done
else
  skip "needs root to make a device node of its own"
fi

begin screenshots_never_taken
printf '%s' "$flight" >s
run --headless --fps 0 --data "$data" --script s --screenshot 0:zero.png
expect_rc 2
expect_err "takes a frame number N from 1 up"
run --headless --fps 0 --data "$data" --script s --screenshot 99999:late.png --screenshot \
  wait:500:w.png
expect_rc 3
expect_err "the screenshot $PWD/late.png was not taken: the run ended at frame"
expect_err "the screenshot $PWD/w.png was not taken"
expect_absent late.png

# --- Signals, closed pipes, closed standard streams ----------------------------------------

begin closed_pipe
printf '%s' "$flight" >s
timeout 30 "$zx" --headless --fps 0 --data "$data" --script s --wav w.wav --screenshot exit:x.png \
  --trace t 2>err | true
rc=${PIPESTATUS[0]}
expect_rc 0
expect_valid_wav w.wav
[[ -s x.png ]] || fail "the exit screenshot is missing"
expect_whole_trace t

begin timeout_on_a_paced_run
printf '%s' "$endless" >s
# timeout signals the program and then its process group: two SIGTERMs a moment apart.
timeout 2 "$zx" --headless --data "$data" --script s --wav w.wav --record r --trace t >out 2>err
rc=$?
expect_rc 124
expect_err "ended by a signal"
expect_valid_wav w.wav
expect_whole_trace t
grep -q '^# the recorded run was ended by a signal here$' r || fail "the recording has no end"
expect_no_leftovers

begin closed_standard_streams
printf '%s' "$quit" >s
timeout 30 "$zx" --headless --fps 0 --data "$data" --script s --record r --trace t1 >&- 2>&-
rc=$?
expect_rc 0
run --headless --fps 0 --data "$data" --script r --trace t2
expect_rc 0
cmp -s t1 t2 || fail "the recording made with closed streams does not replay to the same trace"
grep -aq 'Z E P H R A X O N' r t1 && fail "the read-me reached the recording or the trace"

# --- Bad numbers ----------------------------------------------------------------------------

begin nan_and_infinities
for opt in --mouse-sensitivity --volume; do
  for v in nan inf -inf; do
    run --headless --data "$data" "$opt" "$v"
    expect_rc 2
    expect_err "$opt takes a number"
  done
done
mkdir -p config/zephraxon
printf 'mouse-sensitivity = nan\nvolume = inf\n' >config/zephraxon/settings.conf
run --save-settings
expect_rc 0
expect_err "settings.conf line 1: mouse-sensitivity takes a number"
expect_err "settings.conf line 2: volume takes a number"
grep -qx 'mouse-sensitivity = 1' config/zephraxon/settings.conf || fail "nan was saved"
grep -qx 'volume = 0.25' config/zephraxon/settings.conf || fail "inf was saved"

# --- Inputs that are not regular files, and inputs too big ---------------------------------

begin inputs_that_are_not_regular_files
mkdir dir
mkfifo fifo
for kind in dir fifo; do
  run --headless --fps 0 --data "$data" --script "$kind"
  expect_rc 2
  expect_err "cannot read the script $PWD/$kind: is"
done
mkdir -p config/zephraxon
for kind in dir fifo; do
  rm -rf config/zephraxon/settings.conf
  if [[ $kind == dir ]]; then mkdir config/zephraxon/settings.conf; else
    mkfifo config/zephraxon/settings.conf; fi
  run --save-settings --scale 2
  expect_rc 1
  expect_err "cannot read the settings file"
  expect_err "settings not saved"
  [[ -p config/zephraxon/settings.conf || -d config/zephraxon/settings.conf ]] ||
    fail "the settings $kind was replaced"
done
printf '%s' "$quit" >s
for file in tt8.zon read.me tt8.vcx; do
  for kind in dir fifo; do
    rm -rf data && cp -r "$data" data && rm data/"$file"
    if [[ $kind == dir ]]; then mkdir data/"$file"; else mkfifo data/"$file"; fi
    run --headless --fps 0 --data data --script s
    expect_rc 1
    if [[ $file == tt8.zon ]]; then grep -q 'Wrong Zone file' out || fail "no zone-file stop"; else
      grep -q 'Cannot find a file' out || fail "no missing-file stop ($file $kind)"; fi
  done
done

begin read_me_as_a_link_to_an_endless_device
if [[ $is_root -eq 1 ]] && mknod zero c 1 5 2>/dev/null; then
  cp -r "$data" data && rm data/read.me && ln -s ../zero data/read.me
  printf '%s' "$quit" >s
  run --headless --fps 0 --data data --script s
  expect_rc 1
  grep -q 'Cannot find a file' out || fail "no missing-file stop"
else
  skip "needs root to make a device node of its own"
fi

begin long_lines_and_many_bad_lines
head -c 100000 /dev/zero | tr '\0' 'x' >long
run --headless --fps 0 --data "$data" --script long
expect_rc 2
expect_err "line 1 is longer than 4096 characters"
expect_err_lines 1
printf 'key \033[2J%s\n' "$(head -c 1000 /dev/zero | tr '\0' y)" >controls
run --headless --fps 0 --data "$data" --script controls
expect_rc 2
expect_err "unknown key '\\x1B[2Jyyyyyyyy"
expect_err "yyy...'"
[[ $(wc -c <err) -lt 200 ]] || fail "the message is $(wc -c <err) bytes"
mkdir -p config/zephraxon
for i in $(seq 1 2000); do echo "bad line $i"; done >config/zephraxon/settings.conf
settings=$(bytes config/zephraxon/settings.conf)
run --save-settings
expect_rc 0
expect_err_lines 6 # five lines and the count
expect_err "1995 more bad lines skipped"

# --- The settings file --------------------------------------------------------------------

begin settings_save_keeps_mode_and_link
mkdir -p config/zephraxon real
printf 'scale = 2\n' >real/settings.conf
chmod 600 real/settings.conf
ln -s ../../real/settings.conf config/zephraxon/settings.conf
run --save-settings --fps 50
expect_rc 0
[[ -L config/zephraxon/settings.conf ]] || fail "the settings link became a plain file"
[[ $(stat -c %a real/settings.conf) == 600 ]] || fail "mode $(stat -c %a real/settings.conf)"
grep -qx 'scale = 2' real/settings.conf || fail "the old setting was lost"
grep -qx 'fps = 50' real/settings.conf || fail "the new setting is missing"
expect_no_leftovers real

begin unreadable_settings_file
mkdir -p config/zephraxon
printf 'scale = 2\n' >config/zephraxon/settings.conf
settings=$(bytes config/zephraxon/settings.conf)
chmod 000 config/zephraxon/settings.conf
if [[ $is_root -eq 0 ]]; then
  run --save-settings --fps 50
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true \
  2>/dev/null; then
  chmod 755 "$work"
  chmod 777 . config config/zephraxon
  setpriv --reuid=65534 --regid=65534 --clear-groups timeout 30 "$zx" --save-settings --fps 50 \
    >out 2>err
  rc=$?
else
  skip "needs a user who cannot read the file"
  rc=1
  echo "cannot read the settings file; settings not saved" >err
fi
expect_rc 1
expect_err "cannot read the settings file"
expect_err "settings not saved"
chmod 600 config/zephraxon/settings.conf
expect_same config/zephraxon/settings.conf "$settings"

cd /
echo "outputs_test: $failures failures, $skips skipped"
[[ $failures -eq 0 ]]
