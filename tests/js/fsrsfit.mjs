// SPDX-License-Identifier: GPL-3.0-or-later
// The reference optimizer and yardstick of the FSRS model (fsrs-rs, through its Node binding)
// on the same answers as the program's own. Reads
// {"learners":[{"name","train":[CARD…],"test":[CARD…],"sets":[[w0…w20]…]}]} from FILE, each CARD a
// list of [rating, days since the answer before] ending in the answer to predict, and prints
// {"NAME":{"fitted":[w0…w20],"scores":[{"logLoss","rmseBins"}…]}}: the parameters the reference
// fits on "train" with same-day answers modelled, and "test" scored for every one of "sets",
// then for the reference's own set.
// Usage: node fsrsfit.mjs FILE
import { readFileSync } from "node:fs";
import {
    computeParameters,
    FSRSBinding,
    FSRSBindingItem,
    FSRSBindingReview,
} from "@open-spaced-repetition/binding";

const file = process.argv[2];
if (!file) {
    console.error("usage: node fsrsfit.mjs FILE");
    process.exit(2);
}
const items = (cards) =>
    cards.map((c) => new FSRSBindingItem(c.map(([rating, days]) => new FSRSBindingReview(rating, days))));
const score = (w, test) => {
    const { logLoss, rmseBins } = new FSRSBinding(w).evaluate(test);
    return { logLoss, rmseBins };
};
try {
    const { learners } = JSON.parse(readFileSync(file, "utf8"));
    const out = {};
    for (const l of learners) {
        const test = items(l.test);
        const fitted = await computeParameters(items(l.train), { enableShortTerm: true });
        out[l.name] = { fitted, scores: [...l.sets, fitted].map((w) => score(w, test)) };
    }
    process.stdout.write(JSON.stringify(out));
} catch (e) {
    console.error(String(e && e.stack ? e.stack : e));
    process.exit(1);
}
