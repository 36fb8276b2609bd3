// Prints the light and dark tonal-spot roles for one seed colour as JSON, for the theme tests to
// compare against. Usage: node scheme.mjs 39BF97
import {
  Hct,
  MaterialDynamicColors,
  SchemeTonalSpot,
  argbFromHex,
  hexFromArgb,
} from '@material/material-color-utilities';

const roles = [
  'primary', 'onPrimary', 'primaryContainer', 'onPrimaryContainer',
  'secondary', 'onSecondary', 'secondaryContainer', 'onSecondaryContainer',
  'tertiary', 'onTertiary', 'tertiaryContainer', 'onTertiaryContainer',
  'error', 'onError', 'errorContainer', 'onErrorContainer',
  'surface', 'onSurface', 'surfaceVariant', 'onSurfaceVariant',
  'surfaceDim', 'surfaceBright',
  'surfaceContainerLowest', 'surfaceContainerLow', 'surfaceContainer',
  'surfaceContainerHigh', 'surfaceContainerHighest',
  'outline', 'outlineVariant', 'shadow', 'scrim', 'surfaceTint',
  'inverseSurface', 'inverseOnSurface', 'inversePrimary',
];

const seed = argbFromHex(process.argv[2] ?? '39BF97');
const out = {};
for (const [name, dark] of [['light', false], ['dark', true]]) {
  const scheme = new SchemeTonalSpot(Hct.fromInt(seed), dark, 0.0);
  out[name] = {};
  for (const role of roles) {
    out[name][role] = hexFromArgb(MaterialDynamicColors[role].getArgb(scheme));
  }
}
console.log(JSON.stringify(out, null, 1));
