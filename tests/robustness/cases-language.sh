# Bad-input cases of the second round: language files: what they may set, how they are read, how large they may be.
# Sourced by try-bad-input.sh, which defines the helpers used here.

CASES+=(
    "lang_hidden_window|main.EN.lng sets self.Visible=False"
    "lang_dead_window|main.EN.lng sets self.Enabled=False, self.WindowOpacity=0 and a style sheet that makes every text transparent"
    "lang_stylesheet_fifo|main.EN.lng sets a style sheet whose background url() is a FIFO nobody writes to"
    "lang_huge_minimum|main.EN.lng sets self.MinimumWidth=100000 and self.MinimumHeight=100000"
    "lang_200k_descending|an update file EN/res/Langs/big.EN.lngu of 200,000 captions in descending key order"
    "lang_200k_random|an update file of 200,000 captions in random key order"
    "lang_100k_messages|an update file of 100,000 [messages] pairs"
    "lang_million_items|an update file whose rgPaper.Items.CommaText holds 1,000,000 items"
    "lang_nul_byte|main.EN.lng in UTF-8 without mark with one NUL byte inside lbAll.Caption (line 47)"
    "lang_shortcut_clash|main.EN.lng sets acExport.ShortCut=32 (Space, the preview's key)"
)

# The peak memory of the program so far, for the notes.
peak_memory_note() { NOTES+=("peak memory $(awk '/VmHWM/{printf "%d MiB", $2 / 1024}' "/proc/$APP_PID/status")"); }

lang_entries() {
    local app=$1
    shift
    $MAKE lang-entries "$app/EN/res/Langs/main.EN.lng" "$DIST/EN/res/Langs/main.EN.lng" "$@"
}

apply_lang_hidden_window() { lang_entries "$1" "self.Visible=False"; }

apply_lang_dead_window() {
    lang_entries "$1" "self.Enabled=False" "self.WindowOpacity=0" "self.StyleSheet=* { color: transparent; }"
}
look_lang_dead_window() {
    # A window that answers: the list comes up at a click.
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    shoot lang_dead_window-list
}

apply_lang_stylesheet_fifo() {
    mkfifo "$1/EN/res/Langs/background"
    lang_entries "$1" "self.StyleSheet=QWidget { background-image: url($1/EN/res/Langs/background); }"
}

apply_lang_huge_minimum() { lang_entries "$1" "self.MinimumWidth=100000" "self.MinimumHeight=100000"; }
look_lang_huge_minimum() { peak_memory_note; }

apply_lang_200k_descending() {
    cp "$(cached update-200k-descending.lngu lang-update-keys 200000 descending)" "$1/EN/res/Langs/big.EN.lngu"
}

apply_lang_200k_random() {
    cp "$(cached update-200k-random.lngu lang-update-keys 200000 random)" "$1/EN/res/Langs/big.EN.lngu"
}

apply_lang_100k_messages() {
    cp "$(cached update-100k-messages.lngu lang-update-messages 100000)" "$1/EN/res/Langs/big.EN.lngu"
}

apply_lang_million_items() {
    cp "$(cached update-1m-items.lngu lang-items 1000000)" "$1/EN/res/Langs/big.EN.lngu"
}
look_lang_million_items() { peak_memory_note; }

apply_lang_nul_byte() { $MAKE lang-nul "$1/EN/res/Langs/main.EN.lng" "$DIST/EN/res/Langs/main.EN.lng" lbAll.Caption; }

apply_lang_shortcut_clash() { lang_entries "$1" "acExport.ShortCut=32"; }
look_lang_shortcut_clash() {
    # Space on the list still opens the preview, and Ctrl+Shift+F12 still exports.
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$1" "${TEXT_ROW1[@]}"
    xdotool key space
    sleep 1
    wait_settled "$APP_PID"
    shoot lang_shortcut_clash-preview
    xdotool key Escape
    sleep 0.5
}
