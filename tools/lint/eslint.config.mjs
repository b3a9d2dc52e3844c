// SPDX-License-Identifier: MIT
// ESLint's recommended rules for every JavaScript file of the repository: the
// page (browser modules), the browser tests and the web benchmark (Node.js
// modules that also hand functions to the page).
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['**/node_modules/**', 'build/**'] },
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      // The program's loader, which index.html loads before the page.
      globals: { ...globals.browser, createTrickleworks: 'readonly' },
    },
  },
  {
    // The service worker is a classic script in its own global scope.
    files: ['web/service_worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.serviceworker },
    },
  },
  {
    files: ['tests/web/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser },
    },
  },
];
