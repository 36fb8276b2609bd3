/*
 * Shows the authenticity score of an image with its details and advice, and lets the user flag or
 * verify the image. The score drives the content: its band picks the colour and, through
 * authenticityVerdictFor, the texts. buildImageAuthenticityDialog registers a theme callback, and
 * imageAuthenticityDialogFill draws the card anew from the captured inputs whenever that callback
 * runs. The flag and verify buttons call the inputs' callbacks and then close. The future of
 * showImageAuthenticityDialog carries no result, so those callbacks are how a choice reaches the
 * caller.
 */
#include "app/screens/assessments/dialogs/image_authenticity_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/screens/assessments/dialogs/workspace_dialog_parts.h"
#include "app/screens/assessments/widgets/image_views/authenticity_band_color.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/services/images/image_tile_rules.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kCardWidth = 480;

// A button whose face is `text` (and an icon) in `foreground`, filled with `fill` when given.
Gtk::Button* actionButton(const std::string& name, const std::string& text, const std::string& glyph, Color foreground,
                          std::optional<Color> fill, const ThemeData& theme) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  // Fill and border exclude each other: with a fill the face has no border, without one it is
  // transparent and outlined in the foreground colour. "Verify as Authentic" is the filled kind,
  // "Flag as Suspicious" the outlined one.
  const DialogPanel made = makeDialogPanel(
      BoxDecoration{.color = fill.value_or(kTransparent),
                    .border = fill ? std::nullopt : std::optional<BoxBorder>(BoxBorder{.color = foreground}),
                    .radius = AppShape::mdBorder},
      Gtk::ORIENTATION_HORIZONTAL, 6, 8);
  Gtk::Box* face = made.inner;
  if (!glyph.empty()) face->pack_start(*makeDialogIcon(glyph, 18, foreground), Gtk::PACK_SHRINK);
  Gtk::Label* faceText = makeDialogLabel(text, withWeight(theme.textTheme.labelLarge, 600), foreground);
  faceText->set_line_wrap(false);
  face->pack_start(*faceText, Gtk::PACK_SHRINK);
  // The panel inside draws the face, so the button's own frame is turned off to keep it from
  // showing around the panel.
  button->set_relief(Gtk::RELIEF_NONE);
  button->add(*made.outer);
  return button;
}

// Reads `inputs` without changing them, so a redraw for another theme shows the same score and the
// same buttons as before.
void imageAuthenticityDialogFill(DecoratedBox& card, const ImageAuthenticityDialogInputs& inputs,
                                 const std::function<void()>& close, const ThemeData& theme) {
  // The widgets of the previous run go first, and their click handlers with them, because
  // everything below only appends.
  discardChildren(card);
  const ColorScheme& scheme = theme.colorScheme;
  const AppSemanticColors semantic = semanticColors(theme);
  // One colour for the whole score panel: solid for the dot and the verdict, at 10 % opacity for
  // the background and 30 % for the border.
  const Color band = authenticityBandColor(theme, authenticityBandOf(inputs.authenticity));
  const AuthenticityVerdict verdict = authenticityVerdictFor(inputs.authenticity);
  // Formatted once and used both in the dot and in the last detail row, so the two cannot differ.
  const std::string percent = authenticityPercentText(inputs.authenticity);
  const Color muted = scheme.onSurface.withOpacity(0.7);
  card.setDecoration(dialogCardDecoration(theme));

  Gtk::Box* column = addDialogCardBody(card);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(
      *makeDialogLabel("Image Authenticity", withWeight(theme.textTheme.titleLarge, 600), scheme.onSurface),
      Gtk::PACK_EXPAND_WIDGET);
  auto* closeButton = makeDialogCloseButton("image_authenticity_close", scheme.onSurface);
  closeButton->signal_clicked().connect(close);
  header->pack_end(*closeButton, Gtk::PACK_SHRINK);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  column->pack_start(*makeDialogLabel("Verify the authenticity of this image using AI detection technology.",
                                      theme.textTheme.bodyMedium, muted),
                     Gtk::PACK_SHRINK);

  const DialogPanel scorePanel = makeDialogPanel(BoxDecoration{.color = band.withOpacity(0.1),
                                                               .border = BoxBorder{.color = band.withOpacity(0.3)},
                                                               .radius = AppShape::mdBorder},
                                                 Gtk::ORIENTATION_HORIZONTAL, 16, 16);
  Gtk::Box* score = scorePanel.inner;
  auto* dot = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = band, .circle = true});
  // A size request is a minimum, so the dot is at least 48 by 48. Centring it vertically keeps it
  // from being stretched to the height of the texts beside it, which would spoil the square the
  // circle is drawn in.
  dot->set_size_request(48, 48);
  dot->set_valign(Gtk::ALIGN_CENTER);
  auto* dotText = makeDialogLabel(percent, withWeight(theme.textTheme.labelLarge, 700), scheme.onPrimary,
                                  "image_authenticity_score");
  dotText->set_xalign(0.5);
  // Keeps the percentage on one line inside the narrow dot.
  dotText->set_line_wrap(false);
  dot->pack_start(*dotText, Gtk::PACK_EXPAND_WIDGET);
  score->pack_start(*dot, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*makeDialogLabel(verdict.verdict, withWeight(theme.textTheme.titleMedium, 600), band,
                                     "image_authenticity_verdict"),
                    Gtk::PACK_SHRINK);
  texts->pack_start(
      *makeDialogLabel(verdict.explanation, theme.textTheme.bodyMedium, muted, "image_authenticity_explanation"),
      Gtk::PACK_SHRINK);
  score->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // Being verified adds the badge but leaves the score's colour and verdict alone: a verified
  // image in the low band still reads "Likely Digital Generated", with the check mark next to it.
  if (inputs.isVerified) {
    auto* badge = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = semantic.emerald, .circle = true});
    badge->set_name("image_authenticity_verified_badge");
    badge->set_size_request(24, 24);
    // Centred for the same reason as the dot: the badge would otherwise fill the panel's height.
    badge->set_valign(Gtk::ALIGN_CENTER);
    badge->pack_start(*makeDialogIcon("check", 16, kWhite), Gtk::PACK_EXPAND_WIDGET);
    score->pack_end(*badge, Gtk::PACK_SHRINK);
  }
  column->pack_start(*scorePanel.outer, Gtk::PACK_SHRINK);

  column->pack_start(*makeDialogLabel("Image Details", withWeight(theme.textTheme.titleSmall, 600), scheme.onSurface),
                     Gtk::PACK_SHRINK);
  // The position in this list numbers the value labels: "image_authenticity_detail_0" is the
  // uploader and "image_authenticity_detail_3" the confidence. A row inserted further up shifts
  // the names of those after it.
  const std::vector<std::pair<std::string, std::string>> details = {
      {"Uploaded by", inputs.uploadedBy},
      {"Upload date", inputs.uploadDate},
      {"Verification status", inputs.isVerified ? "Verified" : "Not verified"},
      {"AI detection confidence", percent}};
  for (std::size_t i = 0; i < details.size(); ++i) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*makeDialogLabel(details[i].first, theme.textTheme.bodyMedium, muted), Gtk::PACK_EXPAND_WIDGET);
    auto* value = makeDialogLabel(details[i].second, withWeight(theme.textTheme.bodyMedium, 500), scheme.onSurface,
                                  "image_authenticity_detail_" + std::to_string(i));
    // Lines the values up at the right edge, opposite their captions.
    value->set_xalign(1);
    row->pack_end(*value, Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }

  column->pack_start(*makeDialogLabel("Recommendations", withWeight(theme.textTheme.titleSmall, 600), scheme.onSurface),
                     Gtk::PACK_SHRINK);
  // The number of rows depends on the band: two for high, three for uncertain, four for low. The
  // names therefore end at "_1", "_2" or "_3".
  for (std::size_t i = 0; i < verdict.recommendations.size(); ++i) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*makeDialogIcon("check_circle", 16, scheme.primary), Gtk::PACK_SHRINK);
    row->pack_start(*makeDialogLabel(verdict.recommendations[i], theme.textTheme.bodyMedium, scheme.onSurface,
                                     "image_authenticity_recommendation_" + std::to_string(i)),
                    Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  actions->set_halign(Gtk::ALIGN_END);
  // A verified image has nothing left to decide and gets a single closing button; otherwise the
  // user can flag or verify. The close button in the header is there in both cases and calls
  // neither callback.
  if (inputs.isVerified) {
    auto* done = actionButton("image_authenticity_done", "Close", "", scheme.onPrimary, scheme.primary, theme);
    done->signal_clicked().connect(close);
    actions->pack_start(*done, Gtk::PACK_SHRINK);
  } else {
    auto* flag =
        actionButton("image_authenticity_flag", "Flag as Suspicious", "flag", semantic.amber, std::nullopt, theme);
    // Holds its own copies of the callback and `close`, as the click comes after this function has
    // returned. An empty callback is skipped and the dialog still closes. The callback runs first,
    // while the dialog has not yet been told to close.
    flag->signal_clicked().connect([onFlag = inputs.onFlag, close] {
      if (onFlag) onFlag();
      close();
    });
    auto* verify = actionButton("image_authenticity_verify", "Verify as Authentic", "check_circle", kWhite,
                                semantic.emerald, theme);
    // Nothing here records the verification: `isVerified` keeps its value, and onVerify has to
    // tell the caller. Opening the dialog again with it still false offers both buttons once more.
    verify->signal_clicked().connect([onVerify = inputs.onVerify, close] {
      if (onVerify) onVerify();
      close();
    });
    actions->pack_start(*flag, Gtk::PACK_SHRINK);
    actions->pack_start(*verify, Gtk::PACK_SHRINK);
  }
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  // New GTK widgets start hidden, so this is needed after each redraw and not just when the card
  // first appears.
  card.show_all();
}

}  // namespace

// Holds no score limits of its own. They lie in authenticityBandOf, which the card's colour uses
// too, so wording and colour change at the same scores.
AuthenticityVerdict authenticityVerdictFor(double score) {
  switch (authenticityBandOf(score)) {
    case AuthenticityBand::high:
      return {"High confidence",
              "This image appears to be authentic.",
              {"Consider this image as reliable evidence", "No further verification needed"}};
    case AuthenticityBand::uncertain:
      return {"Possibly Altered",
              "This image shows some signs of potential alteration.",
              {"Request additional images from different angles", "Cross-reference with other evidence",
               "Consider manual inspection if critical"}};
    // Leaves the switch for the return below it, so the function has a result on each path even
    // without a default case.
    case AuthenticityBand::low:
      break;
  }
  return {"Likely Digital Generated",
          "This image shows strong indicators of Digital generation.",
          {"Do not rely on this image as primary evidence", "Request original photographs",
           "Schedule in-person inspection", "Flag for review by senior assessor"}};
}

std::unique_ptr<Gtk::Widget> buildImageAuthenticityDialog(ImageAuthenticityDialogInputs inputs,
                                                          std::function<void()> close) {
  // Starts with an empty decoration, which the fill function replaces with the theme's.
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name("image_authenticity_dialog");
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_halign(Gtk::ALIGN_CENTER);
  card->set_valign(Gtk::ALIGN_CENTER);
  // `inputs` and `close` move into the callback because it can run again after this function has
  // returned. The card is captured as a raw pointer, taken before ownership passes to the caller,
  // and so has to outlive the callback.
  followScreenTheme(*card, [shown = card.get(), inputs = std::move(inputs), close = std::move(close)](
                               const ThemeData& theme) { imageAuthenticityDialogFill(*shown, inputs, close, theme); });
  requestDrawnSize(*card, kCardWidth, -1);
  return card;
}

platform::Future<void> showImageAuthenticityDialog(Gtk::Widget& context, ImageAuthenticityDialogInputs inputs) {
  // The builder owns the inputs and, not being mutable, passes a copy to the dialog it builds.
  OverlayDialogBuilder<bool> builder = [inputs = std::move(inputs)](OverlayDialogComplete<bool> complete) {
    // The header button, "Close", flagging and verifying all end in this same nullopt.
    return buildImageAuthenticityDialog(inputs, [complete] { complete(std::nullopt); });
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  // Waits only for the closing; the optional it yields is dropped.
  co_await shown;
}

}  // namespace tessarel
