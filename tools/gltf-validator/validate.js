// Validates .glb files with the Khronos glTF validator and prints, for each, its counts of
// errors, warnings, infos and hints and every message. Exits 1 when a file has an error.
'use strict';
const fs = require('fs');
const validator = require('gltf-validator');

async function main(paths) {
  let failed = false;
  for (const path of paths) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(path)), {
      maxIssues: 100,
    });
    const i = report.issues;
    console.log(`${path}: errors ${i.numErrors} warnings ${i.numWarnings} infos ${i.numInfos} hints ${i.numHints}`);
    for (const m of i.messages) console.log(`  ${m.severity} ${m.code} ${m.pointer || ''}: ${m.message}`);
    if (i.numErrors > 0) failed = true;
  }
  process.exit(failed ? 1 : 0);
}

main(process.argv.slice(2)).catch((e) => {
  console.error(e);
  process.exit(2);
});
