# Bad-input cases of the second round: template pages: the preview, printing, and what a page file may refer to.
# Sourced by try-bad-input.sh, which defines the helpers used here.
#
# Every case works on the first row of "All templates" (de16, classic mono), whose A4 variant has a PDF and
# two SVG pages: the settings choose A4 portrait and the format, the case replaces the file, the look opens
# the preview with Space and, where it says so, prints with Ctrl+P.

CASES+=(
    "svg_image_outside|de16's SVG page shows <image>s of a file outside the catalogue: absolute path, file: URL, ../ path, a link beside it leading out"
    "svg_image_fifo|de16's SVG page shows an <image> that is a FIFO beside it; preview, then Ctrl+P"
    "pdf_fifo|de16's A4 PDF is a FIFO nobody writes to; preview, then close the program"
    "pdf_100k_pages|de16's A4 PDF has 100,000 pages (one flat page list); preview, End, close during the drawing"
    "pdf_huge_page_print|de16's A4 PDF is one page of 200 x 200 inches; Ctrl+P, print to file, Cancel in the progress"
    "pdf_mediabox_1e9|de16's A4 PDF is one page with a MediaBox of 1e9 points; preview zoomed to 400 %"
)

# The settings that choose A4 portrait and format tag $2 (0 PDF, 2 SVG) in the settings file of folder $1.
pages_choose() {
    sed -i -e "s/^PaperSize=[0-9]*\r$/PaperSize=1\r/" -e "s/^PaperOrient=[0-9]*\r$/PaperOrient=0\r/" \
        -e "s/^FileFormat=[0-9]*\r$/FileFormat=$2\r/" "$1/brackora.ini"
    grep -q "^FileFormat=$2"$'\r'"$" "$1/brackora.ini" || NOTES+=("the settings file chose no format")
}

PAGES_BASE='EN/classic/mono/de16/de16-EN-classic-mono-A4'

# Writes a PDF: pages_pdf FILE PAGES WIDTH HEIGHT (points); every page the same black square, one flat page list.
pages_pdf() {
    python3 - "$@" <<'PY'
import sys
out, count, width, height = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
           b"<< /Type /Pages /MediaBox [0 0 %s %s] /Count %d /Kids [%s] >>"
           % (width.encode(), height.encode(), count, b" ".join(b"%d 0 R" % (4 + i) for i in range(count)))]
content = b"0 0 0 rg 50 50 300 300 re f 1 0 0 rg 100 100 100 100 re f"
objects.append(b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
objects += [b"<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>"] * count
data = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(data))
    data += b"%d 0 obj\n%s\nendobj\n" % (number, body)
xref = len(data)
data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
data += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(out, "wb").write(data)
PY
}

# Opens the preview of the first row of "All templates" and waits for it.
pages_open_preview() {
    click "$1" "${ALL_TEMPLATES_BUTTON[@]}"
    click "$1" "${TEXT_ROW1[@]}"
    xdotool key space
    sleep 1
    wait_settled "$APP_PID"
}

# The preview window (the program's window titled "Preview ..."), or nothing.
pages_preview_window() { xdotool search --onlyvisible --pid "$APP_PID" --name '^Preview' 2>/dev/null | head -1; }

# Presses Ctrl+P in the preview; true when a dialog came up within 10 s (the window's thread answered).
pages_print() {
    local preview
    preview=$(pages_preview_window)
    [[ -n $preview ]] && xdotool windowactivate --sync "$preview" 2>/dev/null
    xdotool key ctrl+p
    for _ in $(seq 40); do
        # Not grep -q: under pipefail its early end would fail the pipe.
        # shellcheck disable=SC2143
        [[ -n $(dialogs_of "$APP_PID" "$1" | grep -vx "$preview") ]] && return 0
        sleep 0.25
    done
    return 1
}

# Closes the dialogs of the window $1 but the preview (the print dialog).
pages_close_dialogs() {
    local window preview
    preview=$(pages_preview_window)
    for window in $(dialogs_of "$APP_PID" "$1"); do
        [[ $window == "$preview" ]] || close_windows "$window"
    done
}

# A picture no template may show: red, outside the catalogue.
pages_outside_picture() {
    mkdir -p "$WORK/outside"
    convert -size 64x64 xc:red "$WORK/outside/secret.png"
    echo "$WORK/outside/secret.png"
}

pages_svg() {
    cat >"$1" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="210mm" height="297mm"
     viewBox="0 0 210 297">
  <rect width="210" height="297" fill="white"/>
  <text x="20" y="20" font-size="8">The pictures below may not be shown.</text>
  $2
  <rect x="20" y="270" width="170" height="10" fill="navy"/>
</svg>
SVG
}

apply_svg_image_outside() {
    local app=$1 secret
    pages_choose "$app" 2
    secret=$(pages_outside_picture)
    ln -s "$secret" "$app/EN/classic/mono/de16/innocent.png"
    pages_svg "$app/$PAGES_BASE#1.svg" "
  <image x='20' y='30' width='80' height='80' xlink:href='$secret'/>
  <image x='110' y='30' width='80' height='80' xlink:href='file://$secret'/>
  <image x='20' y='130' width='80' height='80' xlink:href='../../../../../outside/secret.png'/>
  <image x='110' y='130' width='80' height='80' xlink:href='innocent.png'/>"
}
look_svg_image_outside() {
    pages_open_preview "$1"
    shoot svg_image_outside-preview
    if pages_print "$1"; then
        shoot svg_image_outside-print-dialog
        pages_close_dialogs "$1"
    else
        NOTES+=("no print dialog within 10 s of Ctrl+P")
    fi
}

apply_svg_image_fifo() {
    pages_choose "$1" 2
    mkfifo "$1/EN/classic/mono/de16/photo.png"
    pages_svg "$1/$PAGES_BASE#1.svg" "<image x='20' y='30' width='170' height='170' xlink:href='photo.png'/>"
}
look_svg_image_fifo() {
    pages_open_preview "$1"
    shoot svg_image_fifo-preview
    if pages_print "$1"; then
        shoot svg_image_fifo-print-dialog
        pages_close_dialogs "$1"
    else
        NOTES+=("no print dialog within 10 s of Ctrl+P: the window's thread is blocked")
        shoot svg_image_fifo-blocked
    fi
}

# The catalogue's load offers no format whose file is no regular file: the PDF becomes a FIFO once the
# window is up, as a file replaced while the program runs.
apply_pdf_fifo() { pages_choose "$1" 0; }
look_pdf_fifo() {
    rm "$APP/$PAGES_BASE.pdf"
    mkfifo "$APP/$PAGES_BASE.pdf"
    pages_open_preview "$1"
    shoot pdf_fifo-preview
}

apply_pdf_100k_pages() {
    pages_choose "$1" 0
    pages_pdf "$1/$PAGES_BASE.pdf" 100000 595 842
}
look_pdf_100k_pages() {
    pages_open_preview "$1"
    shoot pdf_100k_pages-first
    xdotool key End
    sleep 0.5
    wait_settled "$APP_PID"
    shoot pdf_100k_pages-last
    # The close comes while the preview draws a page far into the document.
    xdotool key Home
}

apply_pdf_huge_page_print() {
    pages_choose "$1" 0
    pages_pdf "$1/$PAGES_BASE.pdf" 1 14400 14400
    mkdir -p "$1/home"
    # The print dialog proposes a file in the home folder: the case's own.
    # shellcheck disable=SC2034 # the common run starts the program through it
    WRAPPER=(env HOME="$1/home")
}
look_pdf_huge_page_print() {
    pages_open_preview "$1"
    if ! pages_print "$1"; then
        NOTES+=("no print dialog within 10 s of Ctrl+P")
        return
    fi
    shoot pdf_huge_page_print-dialog
    xdotool key Return
    sleep 2
    shoot pdf_huge_page_print-progress
    xdotool key Escape
    sleep 1
    wait_settled "$APP_PID"
    shoot pdf_huge_page_print-cancelled
    NOTES+=("files left in the home folder: $(find "$APP/home" -type f | wc -l)")
}

apply_pdf_mediabox_1e9() {
    pages_choose "$1" 0
    pages_pdf "$1/$PAGES_BASE.pdf" 1 1000000000 1000000000
}
look_pdf_mediabox_1e9() {
    pages_open_preview "$1"
    shoot pdf_mediabox_1e9-fitted
    local preview
    preview=$(pages_preview_window)
    [[ -n $preview ]] && xdotool windowactivate --sync "$preview" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do
        xdotool key ctrl+plus
        sleep 0.2
    done
    sleep 1
    wait_settled "$APP_PID"
    shoot pdf_mediabox_1e9-zoomed
}
